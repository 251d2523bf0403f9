#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dsp/YProcessRandomStates.h"
#include "dsp/envelope/YEnvelope.h"
#include "dsp/generator/YSignalGenerator.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YSynchronizer.h"
#include "gui/controls/YBitmapContentObject.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YValueControls.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/help/YContextHelp.h"
#include "gui/shapes/YStepSequencerEditor.h"
#include "gui/styles/YTexturedStyle.h"
#include "services/YXMLItem.h"
#include "tests/dsp/YPresetTestSupport.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PictureChecks.h"
#include "tests/gui/controls/ShownCaptionButton.h"
#include "tests/gui/graphs/GraphEditorFixture.h"
#include "tests/gui/graphs/GraphTestSupport.h"
#include "tests/gui/help/ShownHelpWindow.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{
// The step events an owner of the window hears.
struct Owner : YEventTarget, YStepSequencerOwner
{
    Owner()
    {
        OnStepValueChange.AddHandler(this, &Owner::Value);
        OnStepTypeChange.AddHandler(this, &Owner::Type);
    }
    void Value(const YOnItemParams<int>& p) { values.push_back(p.item); }
    void Type(const YOnItemParams<int>& p) { types.push_back(p.item); }
    std::vector<int> values, types;
};

YControl* Find(YControl& root, const char* name)
{
    if (Ascii(root.GetName()) == name)
        return &root;
    for (YControl* child : root.GetChildren())
        if (YControl* found = Find(*child, name))
            return found;
    return nullptr;
}

// The 32-bit generator step the shared random state takes.
uint32_t Next(uint32_t& state)
{
    state = state * 214013u + 2531011u;
    return state;
}

class StepSequencerTest : public LiveTest
{
protected:
    StepSequencerTest() : owner(&graphStyle, YSize{200, 100}) {}
    ~StepSequencerTest() override
    {
        editor.reset();
        Run();
    }

    // The window over the data, shown modeless beside the owner window.
    YStepSequencerEditor& Open(int32_t* count, float* values, YSignalGenerator* generator,
                               YStepSequencerOwner* stepOwner = nullptr)
    {
        if (!ownerOpen)
        {
            owner.Open(YPoint{20, 20});
            ownerOpen = true;
        }
        editor = std::make_unique<YStepSequencerEditor>(YString("StepSequencerEditor"),
                                                        YString("Step sequencer"), count, values,
                                                        generator, stepOwner, &owner);
        editor->ShowModeless(&owner);
        Run();
        return *editor;
    }
    void Run()
    {
        do
            Settle();
        while (YEventProcessor::GetGlobal().GetPendingCount() > 0 &&
               (YEventProcessor::GetGlobal().ProcessPendingEvents(), true));
    }
    // A point of a control on the screen.
    YPoint Screen(YControl& control, YPoint inControl) const
    {
        const YPoint window = control.GetRoot()->GetPosition();
        const YPoint at = control.GetPositionInWindow();
        return YPoint{window.x + at.x + inControl.x, window.y + at.y + inControl.y};
    }
    void Click(YControl& control, ywin::Button button = ywin::Button::Left)
    {
        const YSize size = control.GetCurrentSize();
        Press(Screen(control, YPoint{size.width / 2, size.height / 2}), button);
        Release(button);
    }
    void Press(YPoint screen, ywin::Button button = ywin::Button::Left)
    {
        backend->Advance(1000);
        backend->MouseMove(screen);
        backend->ButtonDown(button);
        Run();
    }
    void MoveTo(YPoint screen)
    {
        backend->MouseMove(screen);
        Run();
    }
    void Release(ywin::Button button = ywin::Button::Left)
    {
        backend->ButtonUp(button);
        Run();
    }
    // The screen point of the level in the middle of step i of the graph.
    YPoint StepPoint(int32_t i, double level)
    {
        YGraphEditor& e = *editor->GetGraphEditor();
        YStepSequencerGraph& g = editor->GetGraph();
        const YRectangle& plot = e.GetPlotArea();
        const double width = (plot.right - plot.left + 1) / double(g.BarCount());
        const double height = plot.bottom - plot.top + 1;
        const auto x = int32_t(plot.left + (i + 0.5) * width);
        const auto y = int32_t(plot.top + (g.yMax - level) / (g.yMax - g.yMin) * height);
        return Screen(e, YPoint{x, std::clamp(y, plot.top, plot.bottom)});
    }
    YButton& Named(const char* name)
    {
        auto* button = dynamic_cast<YButton*>(Find(*editor, name));
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }

    GraphStyle graphStyle;
    LiveWindow owner;
    bool ownerOpen = false;
    std::unique_ptr<YStepSequencerEditor> editor;
    ChangeNotes changes;
};

TEST_F(StepSequencerTest, ACountOutsideTheRangeOpensAtItsBoundAndCancelRestoresTheRest)
{
    // In the installed style when it is built, so the picture reads as the user sees it.
    YTexturedStyle textured;
    if (LoadInstalledStyle(textured))
        owner.SetStyle(&textured);
    struct Case
    {
        int32_t count, opened;
    };
    for (const Case c : {Case{1, 2}, Case{40, 32}, Case{8, 8}})
    {
        SCOPED_TRACE(c.count);
        int32_t count = c.count;
        float values[32] = {};
        values[0] = 0.25f;
        Open(&count, values, nullptr);
        EXPECT_EQ(count, c.opened);
        EXPECT_EQ(editor->GetStepsAxis().labels.Count(), c.opened + 1);
        if (c.count == 1)
        {
            editor->RepaintNow();
            Run();
            YBitmap shown;
            ImageToBitmap(
                backend->Screenshot(
                    YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(editor.get())),
                shown);
            WriteArtefact(shown, "step-sequencer-opened-on-one-step.png");
        }
        changes.Watch(*editor);
        // The user draws step 0 up and step 1 down, then cancels.
        Press(StepPoint(0, 1.0));
        MoveTo(StepPoint(1, -1.0));
        Release();
        EXPECT_FLOAT_EQ(values[0], 1.0f);
        EXPECT_LT(values[1], -0.9f);
        EXPECT_GE(changes.Take(), 2) << "each drawn step is told";
        count = 5;
        Click(*editor->GetCancelButton());
        EXPECT_EQ(count, c.opened) << "the saved count is the bounded one";
        EXPECT_EQ(values[0], 0.25f);
        EXPECT_EQ(values[1], 0.0f);
        EXPECT_GE(changes.Take(), 1);
        EXPECT_FALSE(editor->IsWindowShown());
    }
    editor.reset();
    owner.SetStyle(&graphStyle);
}

TEST_F(StepSequencerTest, TheCountTrackerSetsTheCountAndTheNumberedAxisFollows)
{
    int32_t count = 8;
    float values[32] = {};
    YStepSequencerEditor& e = Open(&count, values, nullptr);
    changes.Watch(e);
    auto labels = [&]
    {
        std::vector<std::pair<std::string, double>> seen;
        for (const YAxisRendererLabel* label : e.GetStepsAxis().labels)
            seen.emplace_back(Ascii(label->content.GetText()), label->position);
        return seen;
    };
    YTracker& tracker = *e.GetCountTracker();
    const YSize size = tracker.GetCurrentSize();
    // The test style puts every press at the tracker's start.
    Press(Screen(tracker, YPoint{1, size.height / 2}));
    Release();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(labels(),
              (std::vector<std::pair<std::string, double>>{{"0", 0.0}, {"1", 0.5}, {"2", 1.0}}));
    EXPECT_GE(changes.Take(), 1);
    backend->KeyDown(ywin::VK_RIGHT);
    backend->KeyUp(ywin::VK_RIGHT);
    Run();
    EXPECT_EQ(count, 3);
    EXPECT_EQ(labels().back(), (std::pair<std::string, double>{"3", 1.0}));
    EXPECT_GE(changes.Take(), 1);
    // The wheel over it: more steps, one label per step boundary.
    backend->Wheel(120);
    Run();
    ASSERT_GT(count, 3);
    const std::vector<std::pair<std::string, double>> shown = labels();
    ASSERT_EQ(shown.size(), size_t(count + 1));
    for (int32_t k = 0; k <= count; ++k)
        EXPECT_EQ(shown[k], (std::pair<std::string, double>{std::to_string(k), double(k) / count}));
}

TEST_F(StepSequencerTest, ControlsWithAndWithoutAGeneratorAndThePresetPartsThroughTheHook)
{
    for (const bool withGenerator : {false, true})
    {
        SCOPED_TRACE(withGenerator);
        RecordingPresetGUI gui;
        YSignalGenerator generator;
        Open(&generator.StepItemCount, generator.StepValues, withGenerator ? &generator : nullptr);
        EXPECT_EQ(gui.calls, (std::vector<std::string>{"random", "bar arrows"}));
        EXPECT_EQ(gui.lastManager, &editor->GetPresets());
        EXPECT_EQ(Ascii(editor->GetPresets().name), "YStepSequence");
        for (const char* name : {"Count", "CountLabel", "graph", "okbutton", "cancelbutton"})
            EXPECT_NE(Find(*editor, name), nullptr) << name;
        for (const char* name : {"Types", "Type0", "Type36", "RandomValues", "RandomShapes"})
            EXPECT_EQ(Find(*editor, name) != nullptr, withGenerator) << name;
        EXPECT_EQ(Find(*editor, "Type37"), nullptr);
        EXPECT_EQ(editor->GetBaseButton() != nullptr, withGenerator);
        EXPECT_EQ(editor->GetGraphEditor()->HasOption(YGraphEditor::XZoom), false);
        EXPECT_EQ(editor->GetGraphEditor()->HasOption(YGraphEditor::YZoom), false);
        EXPECT_EQ(editor->GetOkButton()->GetModalValue(), 1);
        EXPECT_TRUE(editor->GetOkButton()->IsDefault());
        editor.reset();
    }
}

TEST_F(StepSequencerTest, TheBaseSwitchSetsTheBaseTheAxisAndTheGeneratorsFlag)
{
    YSignalGenerator generator;
    generator.StepBaseLowest = 1;
    YStepSequencerEditor& e = Open(&generator.StepItemCount, generator.StepValues, &generator);
    changes.Watch(e);
    const std::vector<float> opened(generator.StepValues, generator.StepValues + 32);
    struct Case
    {
        uint8_t flag;
        double base, axisFrom;
        const char* firstLabel;
    };
    auto expect = [&](const Case& c)
    {
        EXPECT_EQ(generator.StepBaseLowest, c.flag);
        EXPECT_EQ(e.GetGraph().baseValue, c.base);
        EXPECT_EQ(e.GetGraphEditor()->yRange[0], c.axisFrom);
        EXPECT_EQ(e.GetBaseButton()->State(), c.flag != 0);
        ASSERT_GT(e.GetValueAxis().labels.Count(), 0);
        EXPECT_EQ(Ascii(e.GetValueAxis().labels[0]->content.GetText()), c.firstLabel);
    };
    expect(Case{1, -1.0, 0.0, "0%"});
    // The caption button's click as the caption bar passes it on: the state first.
    for (const Case c : {Case{0, 0.0, -1.0, "-100%"}, Case{1, -1.0, 0.0, "0%"}})
    {
        YCaptionButton& button = *e.GetBaseButton();
        button.State() = !button.State();
        YCaptionButtonClickParams click;
        click.button = &button;
        button.onClick.Fire(click);
        Run();
        expect(c);
        EXPECT_EQ(changes.Take(), 1);
    }
    // A right drag over the steps sets each to the base.
    std::fill_n(generator.StepValues, 32, 0.5f);
    Press(StepPoint(1, 0.5), ywin::Button::Right);
    MoveTo(StepPoint(2, 0.9));
    MoveTo(StepPoint(3, -0.9));
    Release(ywin::Button::Right);
    for (int32_t i = 0; i < generator.StepItemCount; ++i)
        EXPECT_EQ(generator.StepValues[i], i >= 1 && i <= 3 ? -1.0f : 0.5f) << i;
    // Cancel restores the steps, not the switch.
    generator.StepBaseLowest = 0;
    Click(*e.GetCancelButton());
    EXPECT_EQ(std::vector<float>(generator.StepValues, generator.StepValues + 32), opened);
    EXPECT_EQ(generator.StepBaseLowest, 0);
}

TEST_F(StepSequencerTest, AChosenShapeGoesWithDrawnStepsUntilItIsClickedAgain)
{
    YSignalGenerator generator;
    generator.StepItemCount = 4;
    Owner stepOwner;
    YStepSequencerEditor& e =
        Open(&generator.StepItemCount, generator.StepValues, &generator, &stepOwner);
    Click(Named("Type5"));
    EXPECT_EQ(e.GetGraph().currentStepType, 5);
    EXPECT_TRUE(Named("Type5").IsSwitched());
    Press(StepPoint(2, 0.5));
    Release();
    EXPECT_EQ(generator.StepTypes[2], 5);
    EXPECT_NEAR(generator.StepValues[2], 0.5, 0.02);
    EXPECT_EQ(stepOwner.types, std::vector<int>{2});
    EXPECT_EQ(stepOwner.values, std::vector<int>{2});
    // Another shape takes over; the chosen one clicked again leaves none.
    Click(Named("Type7"));
    EXPECT_EQ(e.GetGraph().currentStepType, 7);
    EXPECT_FALSE(Named("Type5").IsSwitched());
    Click(Named("Type7"));
    EXPECT_EQ(e.GetGraph().currentStepType, -1);
    Press(StepPoint(1, -0.5));
    Release();
    EXPECT_EQ(generator.StepTypes[1], 0) << "levels only";
    EXPECT_EQ(stepOwner.types, std::vector<int>{2});
    EXPECT_EQ(stepOwner.values, (std::vector<int>{2, 1}));
}

TEST_F(StepSequencerTest, RandomValuesAndShapesFollowTheSharedGenerator)
{
    YSignalGenerator generator;
    generator.StepItemCount = 12;
    YStepSequencerEditor& e = Open(&generator.StepItemCount, generator.StepValues, &generator);
    changes.Watch(e);
    // A seed whose shapes include the flat one.
    uint32_t seed = 1;
    for (;; ++seed)
    {
        uint32_t s = seed;
        bool flat = false;
        for (int32_t i = 0; i < 12; ++i)
            flat = flat || (Next(s) >> 16) % 37 == 0;
        if (flat)
            break;
    }
    YProcessRandomStates::SetStates(seed, 0);
    uint32_t state = seed;
    generator.StepValues[12] = 0.75f;
    Click(Named("RandomValues"));
    for (int32_t i = 0; i < 12; ++i)
    {
        const int32_t bits = int32_t((Next(state) >> 16) & 32767);
        EXPECT_EQ(generator.StepValues[i], float((bits - 16383) / 16384.0)) << i;
    }
    EXPECT_EQ(generator.StepValues[12], 0.75f) << "beyond the count nothing is drawn";
    EXPECT_EQ(changes.Take(), 1);
    YProcessRandomStates::SetStates(seed, 0);
    state = seed;
    Click(Named("RandomShapes"));
    bool flat = false;
    for (int32_t i = 0; i < 12; ++i)
    {
        const auto type = int8_t((Next(state) >> 16) % 37);
        EXPECT_EQ(generator.StepTypes[i], type) << i;
        flat = flat || type == 0;
    }
    EXPECT_TRUE(flat);
    EXPECT_EQ(generator.StepTypes[12], 0);
    EXPECT_EQ(changes.Take(), 1);
}

TEST_F(StepSequencerTest, LoadingAnElementPostsOneChangeAndRefreshesTheCountAndAPresetComesBack)
{
    RecordingPresetGUI gui;
    YSignalGenerator generator;
    generator.StepItemCount = 6;
    YStepSequencerEditor& e = Open(&generator.StepItemCount, generator.StepValues, &generator);
    changes.Watch(e);
    for (int32_t i = 0; i < 32; ++i)
        generator.StepValues[i] = float(i) / 64.0f;
    generator.StepTypes[3] = 9;
    ASSERT_NE(gui.lastKind, nullptr);
    gui.names = {"Up the stairs"};
    YXMLItem preset("preset");
    ASSERT_TRUE(gui.lastKind->storePreset(*gui.lastManager, preset, 4, nullptr, false));
    EXPECT_EQ(gui.asked, std::vector<int32_t>{4});
    EXPECT_EQ(Ascii(preset.GetAttribute("name", YString())), "Up the stairs");
    EXPECT_EQ(Ascii(preset.GetAttribute("Count", YString())), "6");

    // Another sequence loaded, then the stored one back.
    auto other = ParseMarkup("<preset Count='12' Item0='-0.5' Types1='4'/>");
    e.LoadFromXml(*other);
    Run();
    EXPECT_EQ(generator.StepItemCount, 12);
    EXPECT_EQ(generator.StepValues[0], -0.5f);
    EXPECT_EQ(generator.StepValues[5], 0.0f);
    EXPECT_EQ(generator.StepTypes[1], 4);
    EXPECT_EQ(generator.StepTypes[3], 0);
    EXPECT_EQ(changes.Take(), 1);
    EXPECT_EQ(Ascii(e.GetCountTracker()->GetContent()->text), "12");
    EXPECT_EQ(e.GetStepsAxis().labels.Count(), 13);
    ASSERT_TRUE(gui.lastKind->loadPreset(*gui.lastManager, preset, nullptr));
    Run();
    EXPECT_EQ(generator.StepItemCount, 6);
    for (int32_t i = 0; i < 32; ++i)
        EXPECT_EQ(generator.StepValues[i], float(i) / 64.0f) << i;
    EXPECT_EQ(generator.StepTypes[3], 9);
    EXPECT_EQ(generator.StepTypes[1], 0);
    EXPECT_EQ(changes.Take(), 1);

    // A malformed entry reaches the caller; what was read before it stays, nothing is told.
    auto broken = ParseMarkup("<preset Count='9' Item0='0.125'><Item1/></preset>");
    EXPECT_EQ(ThrownText([&] { e.LoadFromXml(*broken); }),
              "Could not find required attribute (value).");
    Run();
    EXPECT_EQ(generator.StepItemCount, 9);
    EXPECT_EQ(generator.StepValues[0], 0.125f);
    EXPECT_EQ(changes.Take(), 0);

    // One step is below the window's least count.
    auto one = ParseMarkup("<preset Count='1'/>");
    e.LoadFromXml(*one);
    Run();
    EXPECT_EQ(generator.StepItemCount, 2);
}

// A preset's levels beyond the graph's range, from a file or a host's state, come in held to
// it: a generator's period stays finite with every added harmonic at full amount, and the
// shown columns stand at the range's ends.
TEST_F(StepSequencerTest, PresetLevelsBeyondTheRangeAreHeldToIt)
{
    RecordingPresetGUI gui;
    auto generator = std::make_unique<YSignalGenerator>();
    generator->StepDepth = 1.0;
    std::fill_n(generator->Harmonic, YSignalGenerator::AddedHarmonicCount, 1.0);
    YStepSequencerEditor& e =
        Open(&generator->StepItemCount, generator->StepValues, generator.get());
    ASSERT_NE(gui.lastKind, nullptr);
    auto preset = ParseMarkup("<preset Count='4' Item0='7' Item1='-3e38' Item2='3.4e38' "
                              "Item3='nan' Item9='-1e300'/>");
    ASSERT_TRUE(gui.lastKind->loadPreset(*gui.lastManager, *preset, nullptr));
    Run();
    const float held[5] = {1.0f, -1.0f, 1.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(generator->StepValues[i], held[i]) << i;
    EXPECT_EQ(generator->StepValues[9], 0.0f);
    generator->Update();
    for (int32_t k = 0; k <= YSignalGenerator::PeriodLength; ++k)
        ASSERT_TRUE(std::isfinite(generator->Waveform[k])) << k;

    e.RepaintNow();
    Run();
    YBitmap shown;
    ImageToBitmap(
        backend->Screenshot(YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(&e)), shown);
    WriteArtefact(shown, "step-sequencer-levels-held-to-the-range.png");
    // From the base at the bottom: steps 0 and 2 fill the plot to its top, step 1 stays
    // empty and step 3 reaches the middle.
    YGraphEditor& graphEditor = *e.GetGraphEditor();
    const YRectangle plot = graphEditor.GetPlotArea();
    const YPoint at = graphEditor.GetPositionInWindow();
    const int32_t quarter = (plot.right - plot.left + 1) / 4;
    auto column = [&](int32_t step) { return at.x + plot.left + quarter * step + quarter / 2; };
    auto lit = [&](int32_t x, int32_t y)
    {
        const YColor c = shown.GetColor(x, at.y + y);
        const YColor background = shown.GetColor(column(1), at.y + plot.top + 2);
        return c.red != background.red || c.green != background.green || c.blue != background.blue;
    };
    const int32_t middle = (plot.top + plot.bottom) / 2;
    EXPECT_TRUE(lit(column(0), plot.top + 1));
    EXPECT_TRUE(lit(column(2), plot.top + 1));
    EXPECT_FALSE(lit(column(1), middle));
    EXPECT_TRUE(lit(column(3), middle + 4));
    EXPECT_FALSE(lit(column(3), middle - 4));
    editor.reset();

    // Without a generator the range is the envelope's, here 0 to 1.
    int32_t count = 8;
    float levels[32] = {};
    YStepSequencerEditor& envelopeSteps = Open(&count, levels, nullptr);
    envelopeSteps.GetGraph().yMin = 0.0;
    envelopeSteps.GetGraph().yMax = 1.0;
    auto wide = ParseMarkup("<preset Count='3' Item0='7' Item1='-2' Item2='0.25'/>");
    envelopeSteps.LoadFromXml(*wide);
    Run();
    EXPECT_EQ(count, 3);
    EXPECT_EQ(levels[0], 1.0f);
    EXPECT_EQ(levels[1], 0.0f);
    EXPECT_EQ(levels[2], 0.25f);
}

// The curve painted with a generator: each column from the base line to the rendered steps'
// level at that column's sample, the last column included.
TEST_F(StepSequencerTest, WithAGeneratorEachColumnReachesTheRenderedStepLevel)
{
    YSignalGenerator generator;
    generator.StepItemCount = 5;
    const float levels[5] = {0.8f, -0.6f, 0.3f, 1.0f, -0.95f};
    const int8_t types[5] = {0, 3, 0, 12, 0};
    std::copy_n(levels, 5, generator.StepValues);
    std::copy_n(types, 5, generator.StepTypes);
    for (const uint8_t lowest : {uint8_t{0}, uint8_t{1}})
    {
        SCOPED_TRACE(int(lowest));
        generator.StepBaseLowest = lowest;
        YStepSequencerEditor& e = Open(&generator.StepItemCount, generator.StepValues, &generator);
        YGraphEditor& graphEditor = *e.GetGraphEditor();
        const YSize size = graphEditor.GetCurrentSize();
        GraphCanvas canvas(size);
        e.GetGraph().Paint(graphEditor, canvas.drawer);
        const YRectangle plot = graphEditor.GetPlotArea();
        std::vector<float> curve(8192);
        generator.RenderSteps(curve.data(), 1.0);
        const int32_t width = plot.right - plot.left + 1;
        auto rowOf = [&](double level)
        {
            const double n = (std::clamp(level, -1.0, 1.0) + 1.0) / 2.0;
            return int32_t(std::floor(plot.bottom - (plot.bottom - plot.top) * n + 0.5));
        };
        const int32_t baseRow = rowOf(lowest ? -1.0 : 0.0);
        auto lit = [&](int32_t x, int32_t y)
        { return canvas.bitmap.GetColor(x, y).red > 0 || canvas.bitmap.GetColor(x, y).blue > 0; };
        std::vector<int32_t> rows;
        for (int32_t x = plot.left; x <= plot.right; ++x)
            rows.push_back(rowOf(curve[std::min(8191, (x - plot.left) * 8192 / width)]));
        for (int32_t x = plot.left; x <= plot.right; ++x)
        {
            const int32_t i = x - plot.left;
            const int32_t row = rows[i];
            EXPECT_TRUE(lit(x, row)) << x;
            EXPECT_TRUE(lit(x, baseRow)) << x;
            // Beyond the curve, away from the base, nothing; the lines between columns
            // stand only where neighbouring levels differ.
            const bool steady =
                (i == 0 || rows[i - 1] == row) && (i + 1 == width || rows[i + 1] == row);
            const int32_t beyond = row < baseRow ? row - 2 : row + 2;
            if (steady && beyond >= plot.top && beyond <= plot.bottom)
            {
                EXPECT_FALSE(lit(x, beyond)) << x << " " << row;
            }
            // The fill between them in (a + 1) x 100 / 256 of white.
            if (steady && std::abs(row - baseRow) >= 6)
            {
                EXPECT_NEAR(canvas.bitmap.GetColor(x, (row + baseRow) / 2).red, 100, 2) << x;
            }
        }
        // Outside the plot nothing is drawn.
        EXPECT_FALSE(lit(plot.right + 1, rows.back()));
        EXPECT_FALSE(lit(plot.left - 1, rows.front()));
        editor.reset();
    }
}

TEST(StepSequencerEnvelope, TheStepsReplaceTheFreePointsAndFixedPointsStay)
{
    struct Case
    {
        const char* name;
        bool fixedEnds;
        std::vector<double> xs;
    };
    const float levels[8] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    const Case cases[] = {
        {"free points only", false, {0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875}},
        {"fixed ends", true, {0, 1e-10, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        YEnvelope envelope;
        envelope.Points.Add(new YEnvelope::Point(0.3, 0.9));
        envelope.Points.Add(new YEnvelope::Point(0.6, 0.1));
        if (c.fixedEnds)
            envelope.AddEndPoints(0.25, 0.75);
        YReplaceEnvelopeWithSteps(envelope, levels, 8);
        ASSERT_EQ(envelope.Points.Count(), int32_t(c.xs.size()));
        int32_t step = 0;
        for (int32_t i = 0; i < envelope.Points.Count(); ++i)
        {
            const YEnvelope::Point& p = *envelope.Points[i];
            EXPECT_NEAR(p.X, c.xs[i], 1e-15) << i;
            if ((p.Flags & YEnvelope::FixedX) != 0)
            {
                EXPECT_EQ(p.Y, p.X == 0 ? 0.25 : 0.75);
                continue;
            }
            EXPECT_EQ(p.Y, double(levels[step++])) << i;
            EXPECT_EQ(p.Flags, YEnvelope::LockSides | YEnvelope::Proportional);
            EXPECT_EQ(p.Type, YEnvelope::Stairs);
            EXPECT_EQ(p.CurvatureX, 0.0);
            EXPECT_EQ(p.SmoothX1, 0.0);
        }
        EXPECT_EQ(step, 8);
    }
}

// A synchronizer that records how often it was taken.
class CountingSynchronizer : public YSynchronizer
{
public:
    uint32_t Acquire(uint32_t) override
    {
        ++taken;
        return 0;
    }
    void Release() override {}
    int32_t taken = 0;
};

TEST_F(StepSequencerTest, FromTheEnvelopeMenuOkReplacesThePointsAndCancelLeavesThem)
{
    owner.Open(YPoint{20, 20});
    ownerOpen = true;
    YEnvelope envelope;
    envelope.MinY = -2.0;
    envelope.MaxY = 2.0;
    envelope.Points.Add(new YEnvelope::Point(0.5, 1.5));
    CountingSynchronizer lock;
    YEnvelopeStepStorage steps;
    YStepSequencerEditor* shown = nullptr;
    auto findShown = [&]
    {
        for (YWindow* w : owner.GetOwnedWindows())
            if (auto* found = dynamic_cast<YStepSequencerEditor*>(w))
                shown = found;
        return shown;
    };

    // Cancel after drawing a step: nothing changes but the first use's start.
    Later(
        [&]
        {
            ASSERT_NE(findShown(), nullptr);
            editor.reset(); // the fixture's own window is not used here
            EXPECT_EQ(shown->GetGraph().yMin, -2.0);
            EXPECT_EQ(shown->GetGraph().yMax, 2.0);
            EXPECT_EQ(shown->GetGraph().baseValue, 0.5);
            EXPECT_EQ(shown->GetGraph().generator, nullptr);
            EXPECT_EQ(Find(*shown, "Types"), nullptr);
            EXPECT_EQ(steps.count, 8);
            EXPECT_EQ(steps.values[7], 0.5f);
            shown->GetGraph().SetStep(0, 1.75);
            shown->GetCancelButton()->Click();
        });
    // The user's answers come from the loop once the call has returned with the window shown.
    int32_t result = 0;
    const auto show = [&]
    {
        result = 0;
        YShowEnvelopeStepSequencer(&owner, envelope, &lock, steps, 0.5,
                                   [&](int32_t ended) { result = ended; });
        EXPECT_NE(findShown(), nullptr) << "the call returned with the window shown";
        EXPECT_TRUE(shown != nullptr && shown->IsModalDialog());
        EXPECT_EQ(result, 0);
        Run();
        return result;
    };
    EXPECT_EQ(show(), 2);
    EXPECT_EQ(envelope.Points.Count(), 1);
    EXPECT_EQ(lock.taken, 0);
    EXPECT_EQ(steps.values[0], 0.5f) << "Cancel restored the step";

    // OK with a step drawn by the mouse.
    Later(
        [&]
        {
            ASSERT_NE(findShown(), nullptr);
            YGraphEditor& e = *shown->GetGraphEditor();
            const YRectangle& plot = e.GetPlotArea();
            Press(Screen(e, YPoint{plot.left + 2, plot.top}));
            Release();
            Click(*shown->GetOkButton());
        });
    EXPECT_EQ(show(), 1);
    EXPECT_EQ(lock.taken, 1);
    ASSERT_EQ(envelope.Points.Count(), 8);
    EXPECT_EQ(envelope.Points[0]->Y, 2.0) << "drawn at the top of the envelope's range";
    for (int32_t i = 1; i < 8; ++i)
    {
        EXPECT_EQ(envelope.Points[i]->X, i / 8.0);
        EXPECT_EQ(envelope.Points[i]->Y, 0.5);
    }
}

// The window as a person sees it, in the installed style: a generator's steps with shapes.
TEST_F(StepSequencerTest, DragsBeyondTheGraphsEdgesHoldTheStepsToTheRangeAndTheLastStep)
{
    // 32 steps: a left drag from the first step right past the plot's end, over the top,
    // then back under the bottom; a right drag resets what it crosses.
    int32_t count = 32;
    float values[32] = {};
    YStepSequencerEditor& e = Open(&count, values, nullptr);
    YGraphEditor& graphEditor = *e.GetGraphEditor();
    const YRectangle& plot = graphEditor.GetPlotArea();
    ASSERT_GE((plot.right - plot.left + 1) / 32, 2) << "the graph takes the mouse";
    const YPoint top = Screen(graphEditor, YPoint{plot.left, plot.top});
    const YPoint bottom = Screen(graphEditor, YPoint{plot.right, plot.bottom});

    Press(StepPoint(0, 0.5));
    for (int32_t i = 0; i < 32; ++i)
        MoveTo(YPoint{StepPoint(i, 0).x, top.y - 40});
    MoveTo(YPoint{bottom.x + 60, top.y - 40});
    Release();
    for (int32_t i = 0; i < 32; ++i)
        EXPECT_EQ(values[i], 1.0f) << "step " << i << " at the top of the range";
    EXPECT_EQ(count, 32) << "nothing beyond the last step";

    Press(StepPoint(31, 0.0));
    for (int32_t i = 31; i >= 16; --i)
        MoveTo(YPoint{StepPoint(i, 0).x, bottom.y + 80});
    Release();
    for (int32_t i = 16; i < 32; ++i)
        EXPECT_EQ(values[i], -1.0f) << "step " << i << " at the bottom of the range";

    Press(StepPoint(20, 0.0), ywin::Button::Right);
    MoveTo(StepPoint(10, 0.8));
    MoveTo(StepPoint(5, -0.8));
    Release(ywin::Button::Right);
    for (int32_t i = 0; i < 32; ++i)
    {
        const float expected = i == 5 || i == 10 || i == 20 ? 0.0f : (i < 16 ? 1.0f : -1.0f);
        EXPECT_EQ(values[i], expected) << "step " << i;
    }
    for (const float v : values)
        EXPECT_TRUE(std::isfinite(v));
    e.RepaintNow();
    Run();
    YBitmap shown;
    ImageToBitmap(
        backend->Screenshot(YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(&e)), shown);
    WriteArtefact(shown, "step-sequencer-dragged-to-the-edges.png");
}

// The step under a press is the pointer's distance from the plot's left edge in bar widths,
// cut toward zero: up to one bar width left of the plot (over the axis labels) is still step
// 0, one pixel further is no step, and right of the last step there is none either.
TEST_F(StepSequencerTest, PressesBesideThePlotReachStepZeroOnTheLeftAndNoStepOnTheRight)
{
    // In the installed style when it is built, so the picture reads as the user sees it.
    YTexturedStyle textured;
    if (LoadInstalledStyle(textured))
        owner.SetStyle(&textured);
    int32_t count = 32;
    float values[32] = {};
    YStepSequencerEditor& e = Open(&count, values, nullptr);
    YGraphEditor& graphEditor = *e.GetGraphEditor();
    const YRectangle plot = graphEditor.GetPlotArea();
    const int32_t width = plot.right - plot.left + 1;
    ASSERT_GE(width / 32, 2) << "the graph takes the mouse";
    // The fewest whole pixels that reach a bar width.
    const auto past = int32_t(std::ceil(width / 32.0));
    ASSERT_GT(plot.left, past) << "the axis labels leave room left of the plot";
    ASSERT_LT(plot.right + 2, graphEditor.GetCurrentSize().width);
    const int32_t middle = (plot.top + plot.bottom) / 2;
    const int32_t level = plot.top + (plot.bottom - plot.top) / 4;
    struct Case
    {
        const char* where;
        int32_t x;
        int32_t step; // -1: none
    };
    const Case cases[] = {
        {"one pixel left of the plot", plot.left - 1, 0},
        {"just under one bar width left of the plot", plot.left - past + 1, 0},
        {"more than one bar width left of the plot", plot.left - past - 1, -1},
        {"the plot's last column", plot.right, 31},
        {"one pixel right of the plot", plot.right + 1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.where);
        std::fill(std::begin(values), std::end(values), 0.0f);
        Press(Screen(graphEditor, YPoint{c.x, level}));
        Release();
        for (int32_t i = 0; i < 32; ++i)
            if (i == c.step)
                EXPECT_GT(values[i], 0.4f) << "step " << i << " takes the level";
            else
                EXPECT_EQ(values[i], 0.0f) << "step " << i;
        // A right press at the same spot resets what the left one set, and nothing else.
        Press(Screen(graphEditor, YPoint{c.x, middle}), ywin::Button::Right);
        Release(ywin::Button::Right);
        for (int32_t i = 0; i < 32; ++i)
            EXPECT_EQ(values[i], 0.0f) << "step " << i;
        EXPECT_EQ(count, 32);
    }
    // A picture: step 0 set from over the axis labels, nothing right of the last step.
    Press(Screen(graphEditor, YPoint{plot.left - past + 1, level}));
    Release();
    Press(Screen(graphEditor, YPoint{plot.right + 1, plot.top}));
    Release();
    e.RepaintNow();
    Run();
    YBitmap shown;
    ImageToBitmap(
        backend->Screenshot(YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(&e)), shown);
    WriteArtefact(shown, "step-sequencer-pressed-beside-the-plot.png");
    editor.reset();
    owner.SetStyle(&graphStyle);
}

TEST_F(StepSequencerTest, KeysOnTheGraphLeaveTheStepsAndTheUnzoomedViewAlone)
{
    // The graph has no zoom: arrows, digits, Delete and the wheel over it neither scroll the
    // bars away from their steps nor change a step.
    int32_t count = 4;
    float values[32] = {0.5f, -0.5f, 1.0f, -1.0f};
    YStepSequencerEditor& e = Open(&count, values, nullptr);
    YGraphEditor& graphEditor = *e.GetGraphEditor();
    graphEditor.SetFocus();
    Run();
    ASSERT_TRUE(graphEditor.IsFocused()) << "the keys go to the graph";
    const std::vector<double> window(graphEditor.GetVisibleWindow(),
                                     graphEditor.GetVisibleWindow() + 4);
    for (const uint32_t key : {ywin::VK_LEFT, ywin::VK_RIGHT, ywin::VK_UP, ywin::VK_DOWN,
                               ywin::VK_DELETE, uint32_t('5'), uint32_t('0')})
    {
        backend->KeyDown(key);
        backend->KeyUp(key);
        if (key == '5' || key == '0')
            backend->Char(char16_t(key));
        Run();
    }
    backend->MouseMove(StepPoint(2, 0.0));
    backend->Wheel(120);
    backend->Wheel(-360);
    Run();
    EXPECT_EQ(
        std::vector<double>(graphEditor.GetVisibleWindow(), graphEditor.GetVisibleWindow() + 4),
        window);
    const float expected[4] = {0.5f, -0.5f, 1.0f, -1.0f};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(values[i], expected[i]) << "step " << i;
    EXPECT_EQ(count, 4);
}

TEST_F(StepSequencerTest, TheWindowWithAGeneratorForPeople)
{
    YTexturedStyle textured;
    if (!LoadInstalledStyle(textured))
        GTEST_SKIP() << "the installed style is not built";
    owner.SetStyle(&textured);
    YSignalGenerator generator;
    generator.StepItemCount = 8;
    generator.StepBaseLowest = 0;
    const float levels[8] = {0.9f, 0.4f, -0.7f, 0.6f, 1.0f, -0.3f, 0.75f, -0.9f};
    const int8_t types[8] = {0, 5, 0, 12, 20, 0, 30, 2};
    std::copy_n(levels, 8, generator.StepValues);
    std::copy_n(types, 8, generator.StepTypes);
    YStepSequencerEditor& e = Open(&generator.StepItemCount, generator.StepValues, &generator);
    Click(Named("Type3"));
    e.RepaintNow();
    Run();
    YBitmap shown;
    ImageToBitmap(
        backend->Screenshot(YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(&e)), shown);
    WriteArtefact(shown, "step-sequencer.png");
    // The chosen shape's button is drawn pressed, unlike its neighbour.
    auto corner = [&](YControl& button)
    {
        const YPoint at = button.GetPositionInWindow();
        return shown.GetColor(at.x + 3, at.y + 3);
    };
    EXPECT_NE(corner(Named("Type3")), corner(Named("Type4")));
    EXPECT_EQ(corner(Named("Type2")), corner(Named("Type4")));
    // The base switch as the caption bar shows it: its button's click reaches the generator.
    YButton* baseSwitch = textured.GetSpecialCaptionButton(e.GetBaseButton());
    ASSERT_NE(baseSwitch, nullptr);
    EXPECT_TRUE(baseSwitch->IsVisible());
    EXPECT_FALSE(baseSwitch->IsSwitched());
    baseSwitch->Click();
    Run();
    EXPECT_EQ(generator.StepBaseLowest, 1);
    EXPECT_EQ(e.GetGraph().baseValue, -1.0);
    baseSwitch->Click();
    Run();
    EXPECT_EQ(generator.StepBaseLowest, 0);
    EXPECT_GT(shown.GetWidth(), 300);
    // The shape icons hold the shape's line in the style's colour 1.
    auto* content = Named("Type1").GetContent()->object;
    auto* icon = dynamic_cast<YBitmapContentObject*>(content);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Size(), (YSize{32, 32}));
    editor.reset();
    owner.SetStyle(&graphStyle);
}
// The base switch is captioned "Base on 0%" in words, not with an icon, and a click on it
// switches the base, drawn as a pressed button while on.
TEST_F(StepSequencerTest, TheBaseSwitchIsCaptionedInWordsAndShowsItsState)
{
    YTexturedStyle textured;
    if (!LoadInstalledStyle(textured))
        GTEST_SKIP() << "the installed style is not built";
    owner.SetStyle(&textured);
    YSignalGenerator generator;
    generator.StepBaseLowest = 0;
    YStepSequencerEditor& e = Open(&generator.StepItemCount, generator.StepValues, &generator);
    YButton* baseSwitch = textured.GetSpecialCaptionButton(e.GetBaseButton());
    ASSERT_NE(baseSwitch, nullptr);
    EXPECT_EQ(Ascii(baseSwitch->GetContent().GetText()), "Base on 0%");
    const auto shoot = [&](const char* name, YBitmap& shown)
    {
        e.RepaintNow();
        Run();
        ImageToBitmap(
            backend->Screenshot(YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(&e)),
            shown);
        WriteArtefact(shown, name);
    };
    YBitmap off;
    shoot("step-sequencer-base-switch-off.png", off);
    const YRectangle area = InShot(*baseSwitch);
    // Ten characters of text take far more room, and light pixels, than an icon.
    EXPECT_GE(area.right - area.left + 1, 50);
    EXPECT_GE(CountPixels(off, area, IsLight), 40);

    Click(*baseSwitch);
    EXPECT_EQ(generator.StepBaseLowest, 1);
    EXPECT_TRUE(baseSwitch->IsSwitched());
    YBitmap on;
    shoot("step-sequencer-base-switch-on.png", on);
    int32_t changed = 0;
    for (int32_t y = area.top; y <= area.bottom; ++y)
        for (int32_t x = area.left; x <= area.right; ++x)
            changed += SameColor(on.GetColor(x, y), off.GetColor(x, y)) ? 0 : 1;
    EXPECT_GE(changed, (area.right - area.left + 1) * (area.bottom - area.top + 1) / 4)
        << "the switched button looks pressed";
    editor.reset();
    owner.SetStyle(&graphStyle);
}

// The window is documented as one section whose help is that of its parts: with no help text
// of its own its caption shows no help button, while its other caption buttons stay, and F1
// over one of its controls still explains that control.
TEST_F(StepSequencerTest, NoHelpButtonInTheCaptionAndF1StillExplainsAControl)
{
    YTexturedStyle textured;
    if (!LoadInstalledStyle(textured))
        GTEST_SKIP() << "the installed style is not built";
    owner.SetStyle(&textured);
    YSignalGenerator generator;
    YStepSequencerEditor& e = Open(&generator.StepItemCount, generator.StepValues, &generator);
    const YButton* help = FindButtonNamed(e, "Help");
    EXPECT_TRUE(help == nullptr || !help->IsVisible()) << "a help button in the caption";
    YButton* baseSwitch = textured.GetSpecialCaptionButton(e.GetBaseButton());
    ASSERT_NE(baseSwitch, nullptr);
    EXPECT_TRUE(baseSwitch->IsVisible());

    YControl& count = *Find(e, "Count");
    const YSize size = count.GetCurrentSize();
    MoveTo(Screen(count, YPoint{size.width / 2, size.height / 2}));
    ShownHelpWindow seen;
    PressF1AndReadHelp(*this, seen, "step-sequencer-f1-over-the-count.png", [this] { Run(); });
    ASSERT_TRUE(seen.shown) << "F1 brought no help";
    YControl* helpControl = nullptr;
    const std::string text = Ascii(YComposeContextHelp(&count, helpControl));
    EXPECT_EQ(helpControl, &count);
    EXPECT_EQ(seen.items, DocumentItems(text));
    EXPECT_NE(text.find("Tracker (also known an slider)"), std::string::npos) << text;
    editor.reset();
    owner.SetStyle(&graphStyle);
}

} // namespace

// A drag on the graph goes on while its steps change under it: a sequence of two steps
// loaded from a preset, or the window closed. The moves after that write no step past the
// count, and none at all once the window is gone.
TEST_F(StepSequencerTest, ADragOutlivesASequenceLoadedUnderItAndTheWindowClosedUnderIt)
{
    int32_t count = 32;
    float values[32] = {};
    YStepSequencerEditor& e = Open(&count, values, nullptr);
    changes.Watch(e);
    Press(StepPoint(20, 0.5));
    EXPECT_NEAR(values[20], 0.5f, 0.01f);
    const YPoint last = StepPoint(31, 0.25);
    auto two = ParseMarkup("<preset Count='2' Item0='-0.5' Item1='0.75'/>");
    e.LoadFromXml(*two);
    Run();
    ASSERT_EQ(count, 2);
    EXPECT_EQ(values[20], 0.0f) << "the preset's missing steps are zero";
    // The pointer sweeps the old steps' places, then the new first step.
    for (int32_t x = last.x; x > StepPoint(0, 0).x - 200; x -= 7)
        MoveTo(YPoint{x, last.y});
    Release();
    EXPECT_EQ(count, 2);
    for (int32_t i = 2; i < 32; ++i)
        EXPECT_EQ(values[i], 0.0f) << "step " << i << " past the count";
    for (int32_t i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(values[i] >= -1.0f && values[i] <= 1.0f) << "step " << i;
    }
    e.RepaintNow();
    Run();
    YBitmap shown;
    ImageToBitmap(
        backend->Screenshot(YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(&e)), shown);
    WriteArtefact(shown, "step-sequencer-two-steps-loaded-during-a-drag.png");

    // Closed with the button held: what the mouse does next reaches no step.
    Press(StepPoint(1, -0.25));
    const float held = values[1];
    EXPECT_NEAR(held, -0.25f, 0.01f);
    const YPoint first = StepPoint(0, 1.0);
    editor.reset();
    Run();
    MoveTo(first);
    MoveTo(YPoint{first.x, first.y - 30});
    Release();
    EXPECT_EQ(values[1], held);
    EXPECT_NE(values[0], 1.0f);
    // A window opened again takes the mouse as before.
    Open(&count, values, nullptr);
    Press(StepPoint(0, 1.0));
    Release();
    EXPECT_FLOAT_EQ(values[0], 1.0f);
}
