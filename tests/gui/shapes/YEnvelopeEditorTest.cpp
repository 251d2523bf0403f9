/*
 * Checks the envelope editor as a control inside the test window and as a window of its own with
 * OK and Cancel, and checks the small curve previews made for presets. The fixture holds the
 * editor, while the envelope belongs to the test. Edits are made with backend mouse events, and
 * the event loop runs before the results are read, so that paints and queued notifications are
 * done. Mouse positions come from the mapping of the last paint, so a changed range has to be
 * painted before the next drag. Preset actions go through the callbacks that the recording preset
 * GUI holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dsp/envelope/YEnvelope.h"
#include "dsp/envelope/YEnvelopeComputer.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YSynchronizer.h"
#include "gui/controls/YBitmapContentObject.h"
#include "gui/controls/YButton.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/shapes/YEnvelopeEditor.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "services/YXMLItem.h"
#include "tests/dsp/YEnvelopeTestSupport.h"
#include "tests/dsp/YPresetTestSupport.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PictureChecks.h"
#include "tests/gui/graphs/GraphEditorFixture.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{
// The preset element another graph stores for an envelope of those ranges and points.
std::unique_ptr<YXMLItem> PresetOf(double minX, double maxX, double minY, double maxY,
                                   std::initializer_list<YTestPoint> points)
{
    // The envelope belongs to this temporary graph. SavePreset writes it into the element, which
    // the caller then owns, so the graph may go when the function returns.
    YEnvelopeGraph source;
    YEnvelope& envelope = *source.GetEnvelope();
    envelope.MinX = minX;
    envelope.MaxX = maxX;
    envelope.MinY = minY;
    envelope.MaxY = maxY;
    YSetTestPoints(envelope, points);
    auto preset = std::make_unique<YXMLItem>("preset");
    source.SavePreset(*preset);
    return preset;
}

std::vector<std::string> LabelTexts(const YAxisRendererList& axis)
{
    std::vector<std::string> texts;
    // The labels come in axis order, lowest value first, which is why tests can read the ends of a
    // range from front() and back().
    for (const YAxisRendererList::Label* label : axis.labels)
        texts.push_back(Ascii(label->content->text));
    return texts;
}

// An envelope's state by value. The envelope holds pointers to its points, so copying the pointers
// would show later edits in the "before" picture too.
struct Snapshot
{
    std::vector<YEnvelope::Point> points;
    double ranges[4];
};

Snapshot Take(const YEnvelope& envelope)
{
    Snapshot s{{}, {envelope.MinX, envelope.MaxX, envelope.MinY, envelope.MaxY}};
    for (const YEnvelope::Point* point : envelope.Points)
        s.points.push_back(*point);
    return s;
}

void ExpectSame(const Snapshot& a, const Snapshot& b)
{
    // Exact comparison, with no tolerance: restored values must be the stored ones and not values
    // computed anew.
    EXPECT_EQ(a.points, b.points);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(a.ranges[i], b.ranges[i]) << "range " << i;
}

class EnvelopeEditorTest : public GraphEditorTest
{
protected:
    EnvelopeEditorTest()
    {
        // Full state alpha keeps the alpha of the style out of the colours that the tests compare.
        graphStyle.stateAlpha = 255;
        window.Open(YPoint{100, 100});
        opened = true;
    }
    ~EnvelopeEditorTest() override
    {
        // The editors go while the window they were built on is still alive, since it is a member
        // of a base class and is destroyed later. The last run handles events that their removal
        // may have queued.
        delete control;
        shown.reset();
        Run();
    }

    // Settling can queue events, and handling those can call for more settling. The loop therefore
    // ends only after a settle that leaves nothing pending; the comma expression handles the
    // events and then yields true to go round again.
    void Run()
    {
        do
            Settle();
        while (YEventProcessor::GetGlobal().GetPendingCount() > 0 &&
               (YEventProcessor::GetGlobal().ProcessPendingEvents(), true));
    }
    // Call it once per test: the fixture remembers one control for deletion, and a second call
    // would overwrite that pointer. The listener is attached after the first layout and run, so it
    // misses the notifications of the setup.
    YEnvelopeEditorControl& Place(YEnvelope* envelope)
    {
        control = new YEnvelopeEditorControl(&window, YString::FromLiteral("Envelope"), envelope);
        control->SetPosition(YPoint{10, 10});
        control->StoreSize(YSize{420, 300});
        window.UpdateDisplay();
        Run();
        notes.Watch(*control);
        return *control;
    }
    // The editor window gets the test window as its owner and is held by the fixture, which
    // destroys it after the test body. The listener again comes last, after the window has been
    // shown and run.
    YEnvelopeEditor& OpenWindow(YEnvelope& envelope)
    {
        shown =
            std::make_unique<YEnvelopeEditor>(YString::FromLiteral("EnvelopeEditor"),
                                              YString::FromLiteral("Envelope"), &envelope, &window);
        shown->ShowModeless(&window);
        Run();
        notes.Watch(*shown);
        return *shown;
    }
    YPoint Screen(YControl& c, YPoint inControl) const
    {
        // The position of the root is read from the control's own root, so this works for controls
        // in the test window and for those in a separate editor window.
        const YPoint root = c.GetRoot()->GetPosition();
        const YPoint at = c.GetPositionInWindow();
        return YPoint{root.x + at.x + inControl.x, root.y + at.y + inControl.y};
    }
    // The screen point of an envelope value in the graph editor (by the last paint's mapping).
    YPoint ValuePoint(YGraphEditor& e, YEnvelopeGraph& g, double x, double y) const
    {
        return Screen(e,
                      YPoint{int32_t(std::lround(g.PixelX(x))), int32_t(std::lround(g.PixelY(y)))});
    }
    // Drags in two moves, by way of the middle, so that the graph sees motion while the button is
    // down. From y 0.5 to 0.25 it passes 0.375. Each target is computed just before its move, from
    // the mapping then in force.
    void DragValue(YGraphEditor& e, YEnvelopeGraph& g, YPointF from, YPointF to)
    {
        // Time passes first, so that this press does not pair with an earlier click as a double
        // click.
        backend->Advance(1000);
        backend->MouseMove(ValuePoint(e, g, from.x, from.y));
        backend->ButtonDown(ywin::Button::Left);
        Run();
        backend->MouseMove(ValuePoint(e, g, (from.x + to.x) / 2, (from.y + to.y) / 2));
        Run();
        backend->MouseMove(ValuePoint(e, g, to.x, to.y));
        Run();
        backend->ButtonUp(ywin::Button::Left);
        Run();
    }
    void Click(YControl& c)
    {
        const YSize size = c.GetCurrentSize();
        backend->Advance(1000);
        // The middle of the control is the target, well away from its borders. The control needs
        // its final size by now, so the window must have been laid out.
        backend->MouseMove(Screen(c, YPoint{size.width / 2, size.height / 2}));
        backend->ButtonDown(ywin::Button::Left);
        Run();
        backend->ButtonUp(ywin::Button::Left);
        Run();
    }

    // Records the calls that build a preset bar, and keeps in lastKind the callbacks through which
    // tests load presets and make rows.
    RecordingPresetGUI gui;
    YEnvelopeEditorControl* control = nullptr;
    std::unique_ptr<YEnvelopeEditor> shown;
    ChangeNotes notes;
};

// The graph style at a scale of 1.
class UnscaledStyle : public GraphStyle
{
public:
    // With scaling off, the preview's size and coordinates can be written as plain pixel numbers.
    int32_t ScaleX(int32_t value) override { return value; }
    int32_t ScaleY(int32_t value) override { return value; }
};

// A 48 x 48 bitmap cleared to a colour no drawing here makes.
constexpr YColor Untouched = YColor{1, 2, 3, 4};
} // namespace

// The axes follow the envelope's ranges in percent, every 20.
TEST_F(EnvelopeEditorTest, TheControlsAxesShowTheRangesInPercent)
{
    YEnvelope envelope;
    envelope.MinX = 0;
    envelope.MaxX = 1;
    envelope.MinY = -1;
    envelope.MaxY = 1;
    YEnvelopeEditorControl& c = Place(&envelope);
    EXPECT_EQ(LabelTexts(c.GetXAxis()),
              (std::vector<std::string>{"0%", "20%", "40%", "60%", "80%", "100%"}));
    EXPECT_EQ(LabelTexts(c.GetYAxis()),
              (std::vector<std::string>{"-100%", "-80%", "-60%", "-40%", "-20%", "0%", "20%", "40%",
                                        "60%", "80%", "100%"}));
    EXPECT_EQ(c.GetGraphEditor()->bottomRenderer, &c.GetXAxis());
    EXPECT_EQ(c.GetGraphEditor()->leftRenderer, &c.GetYAxis());
    EXPECT_EQ(c.GetGraphEditor()->GetControlType(), YControlTypeNoBackground);
    EXPECT_EQ(c.GetClientControl(), c.GetGraphEditor());
    EXPECT_EQ(Ascii(c.GetGraphEditor()->GetName()), "Graph");
    EXPECT_TRUE(c.IsEnabled());
    EXPECT_EQ(c.GetGraph().GetEnvelope(), &envelope);

    // Ranges that are no whole percent are rounded half up.
    YEnvelope odd;
    odd.MinX = -0.125;
    odd.MaxX = 0.994;
    odd.MinY = 0.005;
    odd.MaxY = 0.5;
    c.SetEnvelope(&odd);
    const std::vector<std::string> x = LabelTexts(c.GetXAxis());
    ASSERT_FALSE(x.empty());
    // -12.5 rounds half up to -12; rounding away from zero would give -13.
    EXPECT_EQ(x.front(), "-12%");
    EXPECT_EQ(LabelTexts(c.GetYAxis()).front(), "1%");
    // 0.5 percent rounds up to 1, and steps of 20 then give 1, 21 and 41. The next label, 61,
    // would lie past the maximum of 50.
    EXPECT_EQ(LabelTexts(c.GetYAxis()).back(), "41%");

    // The preset bar with arrows, and no Random button.
    EXPECT_EQ(gui.calls, (std::vector<std::string>{"bar arrows"}));
    EXPECT_EQ(Ascii(c.GetPresets().name), "yenvelope");
    EXPECT_EQ(c.GetPresets().presetObject, &c.GetGraph());
}

TEST_F(EnvelopeEditorTest, WithoutAnEnvelopeTheControlIsDisabledAndHasNoAxes)
{
    YEnvelopeEditorControl& c = Place(nullptr);
    EXPECT_FALSE(c.IsEnabled());
    EXPECT_EQ(c.GetGraph().GetEnvelope(), nullptr);
    EXPECT_EQ(c.GetGraphEditor()->bottomRenderer, nullptr);
    EXPECT_EQ(c.GetGraphEditor()->leftRenderer, nullptr);
    // The two axis lists still carry labels for 0 to 100 percent; they are just not attached to
    // the graph editor.
    EXPECT_EQ(LabelTexts(c.GetXAxis()).back(), "100%");
    EXPECT_EQ(LabelTexts(c.GetYAxis()).front(), "0%");
    // Setting null over null must be harmless and leave the control disabled.
    c.SetEnvelope(nullptr);
    EXPECT_FALSE(c.IsEnabled());
    EXPECT_EQ(c.GetGraph().GetEnvelope(), nullptr);
    Run();

    // An envelope given later is shown over its whole range.
    YEnvelope envelope;
    envelope.MinY = -1;
    c.SetEnvelope(&envelope);
    EXPECT_TRUE(c.IsEnabled());
    EXPECT_EQ(c.GetGraph().GetEnvelope(), &envelope);
    EXPECT_EQ(c.GetGraphEditor()->bottomRenderer, &c.GetXAxis());
    EXPECT_EQ(LabelTexts(c.GetYAxis()).front(), "-100%");
    // PixelX and PixelY answer from the last paint, so the new range has to be painted before they
    // are compared with the plot's edges.
    c.GetGraphEditor()->RepaintNow();
    Run();
    const YRectangle& plot = c.GetGraphEditor()->GetPlotArea();
    EXPECT_NEAR(c.GetGraph().PixelY(-1.0), plot.bottom, 1.0);
    EXPECT_NEAR(c.GetGraph().PixelY(1.0), plot.top, 1.0);
    EXPECT_NEAR(c.GetGraph().PixelX(1.0), plot.right, 1.0);
    // Detaching leaves the caller's envelope alone.
    c.SetEnvelope(nullptr);
    EXPECT_FALSE(c.IsEnabled());
    envelope.MinX = 0.25;
}

// The control deletes its graph editor itself: emptying the panel that holds it deletes each
// of them once.
TEST_F(EnvelopeEditorTest, EmptyingThePanelThatHoldsTheControlDeletesEachControlOnce)
{
    YEnvelope envelope;
    auto* panel = new YControl(&window, YString::FromLiteral("Panel"));
    // The panel owns this control. It is not stored in the fixture's pointer, whose destructor
    // would otherwise delete it a second time.
    new YEnvelopeEditorControl(panel, YString::FromLiteral("Envelope"), &envelope);
    // Puts the inner controls into the tab order first, so that the checks below can tell whether
    // their deletion takes them out again.
    window.UpdateTabOrder();
    window.UpdateDisplay();
    Run();
    EXPECT_FALSE(panel->DeleteContents(0));
    EXPECT_EQ(panel->GetChildCount(), 0);
    // The ring has closed to window, panel, window, with no link left to a deleted control.
    EXPECT_EQ(window.GetNextInTabOrder(), panel);
    EXPECT_EQ(panel->GetNextInTabOrder(), &window);
    Run();
    delete panel;
}

TEST_F(EnvelopeEditorTest, EditsOfTheGraphReachTheControlsListeners)
{
    YEnvelope envelope;
    YSetTestPoints(envelope, {{.x = 0.0, .y = 0.0}, {.x = 0.5, .y = 0.5}, {.x = 1.0, .y = 1.0}});
    YEnvelopeEditorControl& c = Place(&envelope);
    // Drops what the setup reported, so that the count below belongs to the drag.
    notes.Take();
    DragValue(*c.GetGraphEditor(), c.GetGraph(), YPointF{0.5, 0.5}, YPointF{0.5, 0.25});
    // The mouse moves in whole pixels, so the value reached is near the target but rarely equal to
    // it.
    EXPECT_NEAR(envelope.Points[1]->Y, 0.25, 0.02);
    EXPECT_GE(notes.Take(), 1);
}

// Cancel puts back the points and ranges the envelope had when the window opened, after
// edits and a preset load, under the graph's lock and without a change notification.
TEST_F(EnvelopeEditorTest, CancelRestoresTheEnvelopeAfterEditsAndAPreset)
{
    YEnvelope envelope;
    envelope.SerializeRanges = 1;
    envelope.MinY = -1;
    YSetTestPoints(envelope, {{.x = 0.0, .y = -1.0}, {.x = 0.5, .y = 0.5}, {.x = 1.0, .y = 1.0}});
    // Taken before the window opens, because that is the state Cancel has to bring back.
    const Snapshot before = Take(envelope);
    YEnvelopeEditor& w = OpenWindow(envelope);
    YCountingLock lock(true);
    w.GetGraph().synchronizer = &lock;
    EXPECT_EQ(Ascii(w.GetGraphEditor()->GetName()), "graph");
    EXPECT_EQ(w.GetClientControl(), w.GetGraphEditor());
    EXPECT_EQ(LabelTexts(w.GetYAxis()).front(), "-100%");
    EXPECT_EQ(gui.calls, (std::vector<std::string>{"bar arrows"}));

    DragValue(*w.GetGraphEditor(), w.GetGraph(), YPointF{0.5, 0.5}, YPointF{0.5, 0.0});
    EXPECT_NEAR(envelope.Points[1]->Y, 0.0, 0.03);
    EXPECT_GE(notes.Take(), 1) << "edits reach the window's listeners";

    // A preset of other ranges and points, loaded through the manager as the preset GUI does.
    YXMLItem preset("preset");
    // The ranges are written by hand and the point by another envelope. Its y of 1.5 lies above
    // the old maximum of 1, so it fits only if the preset's range is loaded with it.
    preset.SetAttribute("MinY", "-2");
    preset.SetAttribute("MaxY", "2");
    {
        YEnvelope other;
        YSetTestPoints(other, {{.x = 0.2, .y = 1.5}});
        other.Serialize(YXMLArchive{1, &preset});
    }
    ASSERT_NE(gui.lastKind, nullptr);
    EXPECT_TRUE(gui.lastKind->loadPreset(w.GetPresets(), preset, &w));
    EXPECT_EQ(envelope.MaxY, 2.0);
    ASSERT_EQ(envelope.Points.Count(), 1);
    Run();
    // Clears the notes of the edit and the load, so that Cancel starts from a count of zero.
    notes.Take();
    // The editor shows the preset's whole range, with its labels.
    EXPECT_EQ(w.GetGraphEditor()->yRange[1], 2.0);
    EXPECT_EQ(LabelTexts(w.GetYAxis()).back(), "200%");

    // Edits and the load may have taken the lock already, so only the increase across the click
    // tells about Cancel.
    const int locked = lock.acquired;
    Click(*w.GetCancelButton());
    EXPECT_GT(lock.acquired, locked);
    ExpectSame(Take(envelope), before);
    // The snapshot holds points and ranges only, so this setting is checked by itself.
    EXPECT_EQ(envelope.SerializeRanges, 1);
    EXPECT_EQ(notes.Take(), 0) << "Cancel tells no change";
    // The view returns as well: the visible range goes from the preset's 2 back to 1, and the
    // labels follow.
    EXPECT_EQ(w.GetGraphEditor()->yRange[1], 1.0);
    EXPECT_EQ(LabelTexts(w.GetYAxis()).back(), "100%");
    // The window is hidden but not destroyed; the fixture still holds it, which keeps the reads
    // around this line valid.
    EXPECT_FALSE(w.IsVisible());
    // The lock is local to this test while the window lives until the fixture is destroyed, so the
    // graph must let go of it here.
    w.GetGraph().synchronizer = nullptr;
}

// OK keeps the edits and ends a modal run with 1.
TEST_F(EnvelopeEditorTest, OkKeepsTheEditsAndEndsTheModalRunWithOne)
{
    YEnvelope envelope;
    YSetTestPoints(envelope, {{.x = 0.0, .y = 0.0}, {.x = 0.5, .y = 0.5}, {.x = 1.0, .y = 1.0}});
    YEnvelopeEditor w(YString::FromLiteral("EnvelopeEditor"), YString::FromLiteral("Envelope"),
                      &envelope, &window);
    // Queued before the window is shown. ShowModal returns at once, and this edit and click run
    // only when the loop is turned below.
    Later(
        [&]
        {
            DragValue(*w.GetGraphEditor(), w.GetGraph(), YPointF{0.5, 0.5}, YPointF{0.5, 0.75});
            Click(*w.GetOkButton());
        });
    int32_t result = 0;
    // The callback receives the result when the modal run ends, so result keeps its 0 until then.
    w.ShowModal(&window, [&](int32_t ended) { result = ended; });
    EXPECT_EQ(result, 0) << "the user ends it from the loop";
    SettleAndDispatch();
    EXPECT_EQ(result, 1);
    EXPECT_NEAR(envelope.Points[1]->Y, 0.75, 0.03);
}

// The preview of a preset made for the graph's ranges: 48 x 48, a faint frame in state colour
// 7, the curve in colour 1 at x 1 to 46 where the test's mapping of the computed values puts it.
TEST_F(EnvelopeEditorTest, APresetForTheGraphsRangesGetsAPreview)
{
    YEnvelopeGraph graph;
    YCountingLock lock(true);
    graph.synchronizer = &lock;
    YEnvelope& env = *graph.GetEnvelope();
    env.MinY = -1;
    auto preset = PresetOf(0, 1, -1, 1, {{.x = 0.0, .y = -0.5}, {.x = 1.0, .y = 0.75}});
    // The kind's row maker, as the preset GUI calls it, over a control of a style that scales
    // by 1.
    YEnvelopeEditorControl& c = Place(nullptr);
    // The control was placed without an envelope; the graph made here takes its place as the
    // preset object, and its ranges of 0 to 1 and -1 to 1 decide whether the preset fits.
    c.GetPresets().presetObject = &graph;
    UnscaledStyle unscaled;
    unscaled.stateAlpha = 255;
    YControl styler(nullptr, YString::FromLiteral("styler"));
    styler.SetStyle(&unscaled);
    YContent content;
    ASSERT_NE(gui.lastKind, nullptr);
    ASSERT_NE(gui.lastKind->makeRow, nullptr);
    ASSERT_TRUE(gui.lastKind->makeRow(c.GetPresets(), *preset, &content, &styler));
    // One row takes the lock exactly once.
    EXPECT_EQ(lock.acquired, 1);
    ASSERT_FALSE(content.IsNull());
    auto* picture = dynamic_cast<YBitmapContentObject*>(content->object);
    ASSERT_NE(picture, nullptr);
    const YBitmap& b = picture->Bitmap();
    ASSERT_EQ(b.GetWidth(), 48);
    ASSERT_EQ(b.GetHeight(), 48);
    const YColor orange = YColor::FromRGBA(255, 128, 0, 255);
    YColor frame = orange;
    // (256 * 32) >> 8 is 32, about an eighth of full opacity.
    frame.alpha = ((255 + 1) * 32) >> 8;
    EXPECT_EQ(b.GetColor(0, 0), frame);
    EXPECT_EQ(b.GetColor(47, 20), frame);
    EXPECT_EQ(b.GetColor(20, 47), frame);

    // The reference: the computer's values of the preset's envelope, mapped by the rule.
    YEnvelope reference;
    reference.MinY = -1;
    YSetTestPoints(reference, {{.x = 0.0, .y = -0.5}, {.x = 1.0, .y = 0.75}});
    YEnvelopeComputer computer;
    computer.Compile(reference);
    std::vector<double> values(46);
    // The arguments after the buffer are start, step and count. Column x shows the value at (x -
    // 1) / 46, so the last sample lies at 45/46 and not at 1.
    computer.RenderDouble(values.data(), 0.0, 1.0 / 46, 46);
    YColor clear = orange;
    // Empty pixels are expected to hold the orange with alpha 0, not black, so colour and alpha
    // are both compared.
    clear.alpha = 0;
    for (int32_t x = 1; x <= 46; ++x)
    {
        // Maps -1 to row 46 and 1 to row 0. The first value, -0.5, gives 46 - 0.5 * 23 = 34.5,
        // which lround takes to row 35.
        const double y = 46 - (values[size_t(x - 1)] + 1) * 46 / 2;
        const auto row = int32_t(std::lround(y));
        // Colour 1 (white, within the line's rounding) over the cleared pixels.
        bool near = false;
        for (int32_t dy = -1; dy <= 1; ++dy)
        {
            const YColor p = b.GetColor(x, row + dy);
            near = near || (p.green >= 250 && p.blue >= 250 && p.alpha >= 64);
        }
        EXPECT_TRUE(near) << "column " << x << " row " << row;
        // Six rows off the curve must be empty. The clamp keeps the probe inside the frame: from
        // row 6, the upper probe would land on frame row 0 and is moved to row 1.
        EXPECT_EQ(b.GetColor(x, std::clamp(row + 6, 1, 46)), clear) << "column " << x;
        EXPECT_EQ(b.GetColor(x, std::clamp(row - 6, 1, 46)), clear) << "column " << x;
    }
    EXPECT_EQ(b.GetColor(46, 23), clear);
    // The graph is declared before the lock and so outlives it; the pointer is cleared before the
    // lock goes.
    graph.synchronizer = nullptr;
    // As a row shows it, over the navy.
    YBitmap row(YSize{48, 48}, false);
    std::fill_n(row.GetPixels(), 48 * 48, Background);
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&row);
    drawer.SetClipRectangle(YRectangle{0, 0, 47, 47});
    picture->Draw(content, drawer, YRectangle{0, 0, 47, 47});
    // Index 22 is the sample of column 23, and * 23 is the same mapping as * 46 / 2 above.
    const auto middle = int32_t(std::lround(46 - (values[22] + 1) * 23));
    // Green separates the white curve from the navy, which has next to none. The brightest of
    // three rows is used because the line may be split between two.
    int32_t brightest = 0;
    for (int32_t dy = -1; dy <= 1; ++dy)
        brightest = std::max<int32_t>(brightest, row.GetColor(23, middle + dy).green);
    EXPECT_GE(brightest, 200);
    EXPECT_LE(row.GetColor(23, middle + 8).green, 2) << "the navy, within the blend's rounding";
    WriteArtefact(row, "envelope-preset-preview.png");
}

// Only a preset made for the graph's ranges gets a preview; the others leave the content as
// it was.
TEST_F(EnvelopeEditorTest, APresetForOtherRangesGetsNoPreview)
{
    // A range that the preset leaves out counts as 0 to 1. That is why the preset without
    // attributes fits the first graph but not the one that starts at a third.
    const struct
    {
        const char* name;
        double graph[4];        // MinX, MaxX, MinY, MaxY of the graph
        const char* attributes; // the preset's range attributes
        bool preview;
    } cases[] = {
        {"no ranges over 0..1", {0, 1, 0, 1}, "", true},
        {"no ranges over a third", {1.0 / 3, 1, 0, 1}, "", false},
        {"maxy 2 over 1", {0, 1, 0, 1}, "maxy='2'", false},
        {"the same ranges written out",
         {0, 2, -1, 1},
         "minx='0' maxx='2' miny='-1' maxy='1'",
         true},
        {"a range of no height", {0, 1, 0.5, 0.5}, "", false},
        {"a range of no width", {0.5, 0.5, 0, 1}, "", false},
    };
    // This control only lends its style to the preview; the ranges come from the graph made in
    // each round.
    YEnvelopeEditorControl& c = Place(nullptr);
    for (const auto& k : cases)
    {
        YEnvelopeGraph graph;
        YEnvelope& env = *graph.GetEnvelope();
        env.MinX = k.graph[0];
        env.MaxX = k.graph[1];
        env.MinY = k.graph[2];
        env.MaxY = k.graph[3];
        // The attribute names are in lower case here and capitalised in the Cancel test; both
        // spellings are expected to be read.
        auto preset = ParseMarkup(std::string("<preset ") + k.attributes +
                                  "><Point X='0.5' Y='0.5'/></preset>");
        // Filled beforehand, so that a refused preview that still cleared or replaced the content
        // would be noticed.
        YContent content = YContent::FromLiteral("kept", 24);
        const bool made = YEnvelopeGraph::DrawPresetPreview(graph, *preset, content, c);
        EXPECT_EQ(made, k.preview) << k.name;
        if (!k.preview)
        {
            EXPECT_EQ(Ascii(content->text), "kept") << k.name;
            EXPECT_EQ(content->object, nullptr) << k.name;
        }
        else
            EXPECT_NE(dynamic_cast<YBitmapContentObject*>(content->object), nullptr) << k.name;
    }
}

TEST(YEnvelopeDrawCurve, ADrawerOfTwoPixelsOrAFlatRangeDrawsNothing)
{
    YEnvelope envelope;
    YSetTestPoints(envelope, {{.x = 0.0, .y = 0.0}, {.x = 1.0, .y = 1.0}});
    // A preview 48 pixels wide carries its curve in 46 columns, one pixel being left at each side.
    // By the same count two pixels leave none. The last case has room enough, but its range of 0.5
    // to 0.5 has no height to scale by.
    const struct
    {
        YSize size;
        double minY, maxY;
    } cases[] = {{{2, 20}, 0, 1}, {{20, 2}, 0, 1}, {{1, 1}, 0, 1}, {{20, 20}, 0.5, 0.5}};
    for (const auto& k : cases)
    {
        envelope.MinY = k.minY;
        envelope.MaxY = k.maxY;
        YBitmap bitmap(k.size, false);
        // The fill differs from any drawn colour in all channels, and the curve is drawn with
        // Copy, so a single written pixel would show.
        std::fill_n(bitmap.GetPixels(), int64_t{k.size.width} * k.size.height, Untouched);
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&bitmap);
        drawer.SetClipRectangle(YRectangle{0, 0, k.size.width - 1, k.size.height - 1});
        envelope.DrawCurve(drawer, YColorOp::Copy);
        // ASSERT ends the test at the first changed pixel instead of reporting every one.
        for (int64_t i = 0; i < int64_t{k.size.width} * k.size.height; ++i)
            ASSERT_EQ(bitmap.GetPixels()[i], Untouched) << k.size.width << "x" << k.size.height;
    }
}

// The window as a person sees it, in the installed style.
TEST_F(EnvelopeEditorTest, TheWindowForPeople)
{
    YEnvelope envelope;
    envelope.MinY = -1;
    YSetTestPoints(envelope, {{.x = 0.0, .y = -1.0},
                              {.x = 0.3, .y = 0.8, .type = YEnvelope::Smooth1},
                              {.x = 0.7, .y = -0.2},
                              {.x = 1.0, .y = 0.5}});
    // This style is local, while the windows that use it belong to the fixture and live longer.
    // They have to give it up before the test returns. The skip below comes before it is set, so
    // there is nothing to undo then.
    YTexturedStyle textured;
    if (!LoadInstalledStyle(textured))
        GTEST_SKIP() << "the installed style is not built";
    window.SetStyle(&textured);
    YEnvelopeEditor& w = OpenWindow(envelope);
    w.RepaintNow();
    Run();
    YBitmap picture;
    // The screenshot is taken by the editor's own window handle, so the picture's coordinates are
    // those of that window.
    ImageToBitmap(
        backend->Screenshot(YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(&w)),
        picture);
    WriteArtefact(picture, "envelope-editor-window.png");
    EXPECT_GE(picture.GetWidth(), 300);
    EXPECT_GE(picture.GetHeight(), 200);
    // Each point shows its mark where the graph places the point, and the plot is empty far
    // from the curve.
    const YPoint graph = w.GetGraphEditor()->GetPositionInWindow();
    // PixelX and PixelY count from the graph editor's corner, so its position in the window is
    // added. The light pixels are then counted in a box of 9 by 9 around the point.
    const auto lightAround = [&](double x, double y)
    {
        const auto px = int32_t(std::lround(w.GetGraph().PixelX(x))) + graph.x;
        const auto py = int32_t(std::lround(w.GetGraph().PixelY(y))) + graph.y;
        return CountPixels(picture, YRectangle{px - 4, py - 4, px + 4, py + 4}, IsLight);
    };
    for (const YEnvelope::Point* point : envelope.Points)
        EXPECT_GE(lightAround(point->X, point->Y), 3) << point->X << ", " << point->Y;
    // Between x 0.7 and 1.0 the curve goes from -0.2 to 0.5, well above -0.8, so even one light
    // pixel here would be wrong.
    EXPECT_EQ(lightAround(0.9, -0.8), 0);
    // The window and the owner's look go before the style.
    shown.reset();
    Run();
    window.SetStyle(&graphStyle);
}
