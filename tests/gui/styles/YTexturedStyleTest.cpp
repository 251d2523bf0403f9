/*
 * Checks a textured GUI style by loading small XML definitions, each altered by a change function,
 * and comparing what the style then reports or paints with worked-out numbers or a software model.
 * The definition tests read the style's fields after a load, and the metrics tests ask it for
 * sizes, rectangles and hit results. The drawing tests paint a known background, copy it into a
 * model picture, let the style draw, and repeat the expected fills on the copy before comparing
 * pixels. The scroll bar thumb and the dotted line are tested without a style, and the last test
 * covers destruction and event handlers. A style has to be loaded before it is measured or drawn
 * with, and the model copy has to be taken before drawing starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/YDebugLog.h"
#include "foundation/YEvent.h"
#include "foundation/YException.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YProgressBar.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YValueControls.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/drawing/YDrawerUsingStyle.h"
#include "gui/drawing/YRenderer.h"
#include "gui/kernels/YDottedLineKernels.h"
#include "tests/gui/RendererTestSupport.h"
#include "tests/gui/styles/StyleModel.h"
#include "tests/gui/styles/TexturedDefinitions.h"
#include "values/YValueNumber.h"

namespace
{
using Change = std::function<void(DefinitionBuilder&)>;

// The lines live outside LogCatcher because its hook captures nothing and so has no object to
// write to. All catchers therefore share this one list.
std::vector<std::string>& Logged()
{
    static std::vector<std::string> lines;
    return lines;
}

// Collects what reaches the debug log while it lives.
class LogCatcher
{
public:
    LogCatcher()
    {
        // Emptied before the hook goes in, so lines left by an earlier catcher don't count against
        // this one. A nested catcher would also wipe what the outer one had collected.
        Logged().clear();
        m_previous = YSetDebugLogHook([](const YString& text) { Logged().push_back(Ascii(text)); });
    }
    // Puts back the hook that was active before, so catchers have to end in the reverse order of
    // their creation. Scoped locals give that order by themselves.
    ~LogCatcher() { YSetDebugLogHook(m_previous); }

private:
    YDebugLogHook m_previous;
};

using Value = YValueNumber<double, double, 0, 0>;

// Definition.

TEST(TexturedDefinition, ReadEveryControlTypeAndRaiseItsSizes)
{
    // One load and its check. An empty change loads the basic test definition as it is, and check
    // sees the style only after that load has finished.
    struct Case
    {
        const char* what;
        Change change;
        std::function<void(TexturedTestStyle&)> check;
    };
    const Case cases[] = {
        {"the renderer is made once and answers for the style",
         {},
         [](TexturedTestStyle& s)
         {
             auto* renderer = dynamic_cast<YRenderer_YBitmap*>(s.GetRenderer());
             ASSERT_NE(renderer, nullptr);
             EXPECT_EQ(renderer->GetStyle(), &s);
             EXPECT_EQ(renderer->FillTopLevelBlack, 1);
             EXPECT_EQ(renderer->UseSystemDrawing, 0);
             // A further load request must leave the renderer alone: the pointer fetched before it
             // is still the one the style returns.
             s.LoadDefinition(nullptr);
             EXPECT_EQ(s.GetRenderer(), renderer);
         }},
        {"a rotator without angles takes the defaults as six-decimal texts",
         {},
         [](TexturedTestStyle& s)
         {
             // Exact equality is meant. The default goes through a text with six decimals, so the
             // expected value is what that text parses to, without further digits.
             EXPECT_EQ(s.rotatorBaseAngle, 0.785398);
             EXPECT_EQ(s.knobSelectorRatio, 0.5);
         }},
        {"given angles and ratios",
         [](DefinitionBuilder& d)
         {
             Item(d, "rotator").SetAttribute("baseangle", "0");
             // The trailing x shows that the number is read from the front of the text and the
             // rest ignored: "0.75x" gives 0.75.
             Item(d, "knob").SetAttribute("selectorratio", "0.75x");
         },
         [](TexturedTestStyle& s)
         {
             EXPECT_EQ(s.rotatorBaseAngle, 0);
             EXPECT_EQ(s.knobSelectorRatio, 0.75);
         }},
        {"without radiobutton the radio images copy the check box's",
         {},
         [](TexturedTestStyle& s)
         {
             // The definition of this case has no radiobutton item, so the "on" colour expected
             // here is the check box's.
             EXPECT_EQ(s.radioButtonImages.on.images[0].color, YColor::FromText("00FF00FF"));
             EXPECT_EQ(s.radioButtonImages.image.images[0].color,
                       s.checkBoxImages.image.images[0].color);
         }},
        {"the window frame raises no size, the panel frame its own",
         [](DefinitionBuilder& d)
         {
             Item(d, "window/image/normal").SetAttribute("width", "500");
             Item(d, "panel/image/normal").SetAttribute("width", "300");
         },
         [](TexturedTestStyle& s)
         {
             // The 500 given to the window image must not reach the size table, while the panel's
             // 300 must appear in both the minimal and the default sizes.
             EXPECT_EQ(s.m_minimalControlSizes[YControlTypeWindow].width, 0);
             EXPECT_EQ(s.m_minimalControlSizes[YControlTypePanel].width, 300);
             EXPECT_EQ(s.m_defaultControlSizes[YControlTypePanel].width, 300);
         }},
        {"a tab set's item taller than its image raises the type to it",
         [](DefinitionBuilder& d)
         {
             Item(d, "tabset/image/normal").SetAttribute("height", "20");
             // The item's 31 exceeds the image's 20, so the larger of the two becomes the minimal
             // height of the whole type.
             Item(d, "tabset/item/normal").SetAttribute("height", "31");
         },
         [](TexturedTestStyle& s)
         { EXPECT_EQ(s.m_minimalControlSizes[YControlTypeTabSet].height, 31); }},
        {"a knob takes its value button's size, the height scaled, even below the default",
         [](DefinitionBuilder& d)
         {
             // Only the vertical factor is set. The 40 x 40 button image therefore gives a width
             // of 40 and a height of 40 x 1.5 = 60.
             d.Root().SetAttribute("ResizeY", "1.5");
             // A default of 90 is wider than the button's 40. Expecting 40 afterwards shows that
             // the button's size replaces the default and isn't merely a lower bound for it.
             Item(d, "defaultcontrolsizes").SetAttribute("knobx", "90");
             Item(d, "knob/valuebutton/normal/image").SetAttribute("id", "knob");
             d.AddResource("knob", SolidTga(40, 40, YColor{9, 9, 9, 255}));
         },
         [](TexturedTestStyle& s)
         {
             EXPECT_EQ(s.m_minimalControlSizes[YControlTypeKnob], (YSize{40, 60}));
             EXPECT_EQ(s.m_defaultControlSizes[YControlTypeKnob], (YSize{40, 60}));
         }},
        {"a check box's border is the radio image's",
         [](DefinitionBuilder& d)
         {
             Item(d, "checkbox/image").SetAttribute("borderx", "2");
             YXMLItem& radio = Item(d, "radiobutton");
             // Once a radiobutton item exists it needs all four images, otherwise the load throws,
             // so the loop adds the complete set before the border attributes are set.
             for (const char* name : {"image", "on", "off", "grayed"})
                 AddElement(&radio, name, "123456FF");
             Item(d, "radiobutton/image").SetAttribute("borderx", "5");
             Item(d, "radiobutton/image").SetAttribute("contentoffsety", "-3");
         },
         [](TexturedTestStyle& s)
         {
             // The check box image asked for 2 and the radio image for 5. Both share one border
             // record, and the radio image's values win.
             EXPECT_EQ(s.GetBorderRecord(YControlTypeCheckBox).borderX, 5);
             EXPECT_EQ(s.GetBorderRecord(YControlTypeCheckBox).contentOffsetY, -3);
             EXPECT_EQ(s.radioButtonImages.on.images[0].color, YColor::FromText("123456FF"));
         }},
        {"the border table: a switcher has the edit's, a static none",
         [](DefinitionBuilder& d)
         {
             Item(d, "edit/image").SetAttribute("bordery", "4");
             Item(d, "control/image").SetAttribute("borderx", "7");
         },
         [](TexturedTestStyle& s)
         {
             EXPECT_EQ(s.GetBorderRecord(YControlTypeSwitcher).borderY, 4);
             EXPECT_EQ(s.GetBorderRecord(YControlTypeTreeControl).borderX, 7);
             EXPECT_EQ(s.GetBorderRecord(YControlTypeStatic).borderX, 0);
         }},
        {"tree colours by default",
         {},
         [](TexturedTestStyle& s)
         {
             EXPECT_EQ(s.treeLineColor, YColor::FromRGBA(0, 0, 0, 0xA0));
             EXPECT_EQ(s.treeFillColor, YColor::FromRGBA(0xC0, 0xC0, 0xC0, 0xC0));
             EXPECT_EQ(s.treeCrossOffset, 3);
         }},
        {"a check icon the resources lack is a transparent pixel; alpha keeps its low byte",
         [](DefinitionBuilder& d)
         {
             Item(d, "controlcheckbox").SetAttribute("iconon", "missing");
             // 511 is 0x1FF, and its low byte 0xFF is the 255 expected below.
             Item(d, "controlcheckbox").SetAttribute("alpha", "511");
         },
         [](TexturedTestStyle& s)
         {
             // The missing resource neither throws nor logs: a 1 x 1 bitmap with alpha 0 stands in
             // for it. The off icon, which does exist, keeps its width of 4.
             EXPECT_EQ(s.checkIconOn.GetWidth(), 1);
             EXPECT_EQ(s.checkIconOn.GetColor(0, 0).alpha, 0);
             EXPECT_EQ(s.checkIconOff.GetWidth(), 4);
             EXPECT_EQ(s.checkIconAlpha, 255);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh style, so nothing carries over from the row before. The catcher
        // is declared after the style and is destroyed first, which keeps the style's destruction
        // out of the log.
        TexturedTestStyle style;
        LogCatcher log;
        LoadTextured(style, c.change);
        c.check(style);
        EXPECT_TRUE(Logged().empty());
    }
}

// Separates two kinds of gaps in a definition. A missing or failing rotator section is tolerated
// and reading goes on, while other missing items throw and end the load at that point.
TEST(TexturedDefinition, ContainTheRotatingSectionsAndStopAtAMissingItem)
{
    {
        SCOPED_TRACE("no rotator and no knob: no failure and no log line");
        TexturedTestStyle style;
        // This first, complete load gives the rotator the values that must survive the second one.
        // It runs before the catcher exists, so only the second load is held to the empty log.
        LoadTextured(style);
        LogCatcher log;
        LoadTextured(style,
                     [](DefinitionBuilder& d)
                     {
                         YXMLItem::DeleteItem(&Item(d, "rotator"));
                         YXMLItem::DeleteItem(&Item(d, "knob"));
                         // The splitter is read after the rotating sections, so finding its 3
                         // later proves that their absence didn't cut the load short.
                         Item(d, "splitter/vimage").SetAttribute("borderx", "3");
                     });
        EXPECT_TRUE(Logged().empty());
        // The rotator keeps what the first load gave it, the later items
        // were read.
        EXPECT_EQ(style.rotatorImages.selector.images[0].color, YColor::FromText("FFFFFFFF"));
        EXPECT_EQ(style.splitterImages.first.borderX, 3);
    }
    {
        SCOPED_TRACE("a failing rotator section keeps the start values");
        TexturedTestStyle style;
        LogCatcher log;
        LoadTextured(style, [](DefinitionBuilder& d)
                     { Item(d, "rotator/image/normal").SetAttribute("op", "Blend"); });
        EXPECT_TRUE(Logged().empty());
        // The comparison is with the start constant and not with 0.785398, the value a section
        // that was read would have left. The knob does show 0.785398, so its own section was still
        // read after the rotator's failure.
        EXPECT_EQ(style.rotatorBaseAngle, YTexturedStyle::DefaultBaseAngle);
        EXPECT_EQ(style.rotatorSelectorRatio, 0.5);
        EXPECT_EQ(style.knobBaseAngle, 0.785398);
    }
    // The messages are compared as whole strings and name the first thing found lacking. The radio
    // button row adds "image" alone, so "on" is the item reported.
    const struct
    {
        const char* what;
        Change change;
        const char* message;
    } failures[] = {
        {"no tracker", [](DefinitionBuilder& d) { YXMLItem::DeleteItem(&Item(d, "tracker")); },
         "Could not find required subitem (tracker)."},
        {"a radio button needs all four images",
         [](DefinitionBuilder& d) { AddElement(&Item(d, "radiobutton"), "image", "000000FF"); },
         "Could not find required subitem (on)."},
        {"no iconoff",
         [](DefinitionBuilder& d) { Item(d, "controlcheckbox").RemoveAttribute("iconoff"); },
         "Could not find required attribute (iconoff)."},
        {"no splitter", [](DefinitionBuilder& d) { YXMLItem::DeleteItem(&Item(d, "splitter")); },
         "Could not find required subitem (splitter)."},
    };
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.what);
        // The style is first loaded successfully with a border of 6 and then loaded again with the
        // failing change, which doesn't set that border. The 6 found afterwards comes from the
        // first load.
        TexturedTestStyle style;
        LoadTextured(style, [](DefinitionBuilder& d)
                     { Item(d, "hscrollbar/image").SetAttribute("borderx", "6"); });
        EXPECT_EQ(ThrownText([&] { LoadTextured(style, f.change); }), f.message);
        // The border table is filled last: it keeps the first load's values.
        EXPECT_EQ(style.GetBorderRecord(YControlTypeHScrollBar).borderX, 6);
    }
}

// Metrics.

class TexturedMetrics : public ::testing::Test
{
protected:
    // Gives the controls differing borders, moves and offsets, so that an answer taken from the
    // wrong record shows up as a wrong number. Every test of this fixture shares these values, and
    // changing one shifts the expected figures in several of them.
    void SetUp() override
    {
        LoadTextured(style,
                     [](DefinitionBuilder& d)
                     {
                         Item(d, "edit/image").SetAttribute("bordery", "3");
                         Item(d, "tracker").SetAttribute("bordersize", "4");
                         Item(d, "tracker").SetAttribute("enablevaluebutton", "1");
                         // The added element's first sub item carries the image size. Its width of
                         // 30 is the value button width from which the tracker test derives its
                         // rectangles and its limit of 39.
                         AddElement(&Item(d, "tracker"), "valuebutton", "FFFFFFFF")
                             ->GetSubItem(0)
                             ->SetAttribute("width", "30");
                         Item(d, "button").SetAttribute("contentmovex", "1");
                         Item(d, "button").SetAttribute("contentmovey", "1");
                         Item(d, "captionbutton").SetAttribute("contentmovex", "2");
                         Item(d, "rotator/image").SetAttribute("contentoffsetx", "5");
                         Item(d, "rotator/image").SetAttribute("contentoffsety", "-2");
                     });
    }
    TexturedTestStyle style;
};

// The first group asks by type and caption number, the second through real controls. A button and
// a panel report no caption height for the numbers tried, and the button's non-client height stays
// 0 even after a caption is set on it.
TEST_F(TexturedMetrics, AnswerCaptionsBordersAndClientRectangles)
{
    // Caption sizes: height plus top border unless a window frame.
    EXPECT_EQ(style.GetCaptionSize(YControlTypeSwitcher, 2, false), 16);
    EXPECT_EQ(style.GetCaptionSize(YControlTypeEdit, 2, true), 14);
    EXPECT_EQ(style.GetCaptionSize(YControlTypeListBox, 3, false), 22);
    EXPECT_EQ(style.GetCaptionSize(YControlTypeButton, 2, false), 0);
    EXPECT_EQ(style.GetCaptionSize(YControlTypePanel, 4, false), 0);

    StateControl<YControl> edit(nullptr, "edit");
    edit.SetControlType(YControlTypeEdit);
    edit.SetSize(YSize{50, 40});
    int32_t w = -1;
    int32_t h = -1;
    style.GetNonClientSize(&edit, w, h);
    EXPECT_EQ(w, 0);
    // The edit's vertical border of 3 counts at the top and at the bottom, 2 x 3 = 6. No
    // horizontal border was set, so the width above is 0.
    EXPECT_EQ(h, 6);
    edit.SetCaption("Edit", 1);
    style.GetNonClientSize(&edit, w, h);
    EXPECT_EQ(h, 13);
    StateControl<YControl> button(nullptr, "button");
    button.SetControlType(YControlTypeButton);
    button.SetCaption("B", 2);
    style.GetNonClientSize(&button, w, h);
    EXPECT_EQ(h, 0);

    // The rotator's whole rectangle, moved by its content offset.
    StateControl<YControlValue> rotator(nullptr, "rotator");
    rotator.SetControlType(YControlTypeRotator);
    rotator.SetSize(YSize{30, 20});
    YRectangle frame;
    YRectangle client;
    style.GetClientRectangle(&rotator, frame, client);
    // Right and bottom edges are inclusive, so a 30 x 20 control spans {0, 0, 29, 19}. Moved by
    // (5, -2) that becomes {5, -2, 34, 17}, with the size unchanged and the top edge allowed to go
    // negative.
    EXPECT_EQ(frame, (YRectangle{5, -2, 34, 17}));
    EXPECT_EQ(client, frame);
}

// The two button rows differ only in the state bits 8 and 4: with 8 the rectangle moves by the
// button's (1, 1), with 4 it stays. The caption button has a horizontal move of 2 and no vertical
// one, and the check box, for which the fixture sets no move, stays in place.
TEST_F(TexturedMetrics, MoveThePressedContentByItsOwnRecord)
{
    const struct
    {
        int32_t type;
        YDrawState state;
        YRectangle moved;
    } cases[] = {
        {YControlTypeButton, 1 | 8, {1, 1, 11, 11}},
        {YControlTypeButton, 1 | 4, {0, 0, 10, 10}},
        {YControlTypeCaptionButton, 1 | 8, {2, 0, 12, 10}},
        {YControlTypeCheckBox, 1 | 8, {0, 0, 10, 10}},
    };
    for (const auto& c : cases)
    {
        StateControl<YControl> control(nullptr, "c");
        control.SetControlType(c.type);
        control.state = c.state;
        YRectangle r{0, 0, 10, 10};
        style.MoveContent(&control, r);
        EXPECT_EQ(r, c.moved) << c.type << " " << int(c.state);
    }
}

// The value button sits at the right end and takes its width from the track. It appears only when
// the tracker is at least 1.3 times as wide as the button, here 1.3 x 30 = 39, so the widths 38
// and 39 test both sides of that limit.
TEST_F(TexturedMetrics, PlaceTheValueButtonAndMapPositionsToValues)
{
    // Without the button a position maps to (x - 4) / (width - 2 x 4): at width 100, column 96
    // gives 92 / 92 = 1. With the button the divisor is 61, one less than 100 - 30 - 8, so column
    // 35 gives 31 / 61. Positions aren't clamped: column 0 gives -4 / 92.
    const struct
    {
        int32_t width;
        bool valueButton;
        YRectangle rectangle;
        std::vector<std::pair<int32_t, double>> values;
    } cases[] = {
        {100, true, {70, 0, 99, 19}, {{4, 0.0}, {35, 31.0 / 61}}},
        {39, true, {70, 0, 99, 19}, {}},
        {38, true, {0, 0, -1, -1}, {{4, 0.0}, {34, 1.0}}},
        {100, false, {0, 0, -1, -1}, {{4, 0.0}, {96, 1.0}, {0, -4.0 / 92}}},
        // No room between the borders: every position is the start.
        {8, false, {0, 0, -1, -1}, {{0, 0.0}, {6, 0.0}}},
        {3, false, {0, 0, -1, -1}, {{2, 0.0}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + (c.valueButton ? " with value button" : ""));
        StateControl<YTracker> tracker(nullptr, "tracker");
        tracker.SetSize(YSize{c.width, 20});
        tracker.SetValueButton(c.valueButton);
        YRectangle r;
        style.GetTrackerValueButtonRectangle(r, &tracker);
        if (c.width == 39)
        {
            // 39 is at least 1.3 x 30.
            EXPECT_EQ(r, (YRectangle{9, 0, 38, 19}));
            continue;
        }
        EXPECT_EQ(r, c.rectangle);
        for (const auto& [x, value] : c.values)
            EXPECT_DOUBLE_EQ(style.TrackerPositionToValue(&tracker, x), value) << x;
        YRectangle frame;
        YRectangle client;
        style.GetClientRectangle(&tracker, frame, client);
        // The rectangle {0, 0, -1, -1} is empty, because inclusive edges make its width -1 - 0 + 1
        // = 0. Only a tracker that shows its value button has that button's rectangle as its
        // client area.
        if (!c.rectangle.IsEmpty())
        {
            EXPECT_EQ(client, c.rectangle);
        }
    }
}

// The thumb is set by hand, so the result doesn't depend on ComputeThumb. The rows probe both
// sides of each boundary: the start button covers columns 0 to 15, the thumb includes both 50 and
// 80, and the end button begins at 185, with 184 still counting as track.
TEST_F(TexturedMetrics, HitTestTheScrollBarParts)
{
    StateControl<YScrollBar> bar(nullptr, "bar", false);
    bar.SetSize(YSize{200, 16});
    bar.thumbFirst = 50;
    bar.thumbLast = 80;
    const struct
    {
        int32_t x;
        int32_t cursor;
    } cases[] = {{0, YStdCursorLink},   {15, YStdCursorLink},   {16, YStdCursorArrow},
                 {49, YStdCursorArrow}, {50, YStdCursorMove},   {80, YStdCursorMove},
                 {81, YStdCursorArrow}, {184, YStdCursorArrow}, {185, YStdCursorLink},
                 {199, YStdCursorLink}};
    for (const auto& c : cases)
        EXPECT_EQ(style.HitTestScrollBar(&bar, c.x, 3), c.cursor) << c.x;
    StateControl<YScrollBar> vertical(nullptr, "vbar", true);
    vertical.SetSize(YSize{16, 100});
    // A vertical bar is judged by y alone: 90 lies in the button at the end of a length of 100,
    // although x = 50 is outside the bar's 16 columns.
    EXPECT_EQ(style.HitTestScrollBar(&vertical, 50, 90), YStdCursorLink);
}

// The thumb and the dotted line.

TEST(ScrollBarThumb, SpanThePagesShareOfTheTrack)
{
    // The maximum is inclusive, so 0 to 99 are 100 values and a page of 10 on a 200-pixel track is
    // 200 x 10 / 100 = 20 pixels long. With a border of 16 and length 232 the track is again 200,
    // and position 50 starts the thumb at 16 + 100 = 116.
    const struct
    {
        const char* what;
        int32_t minimum, maximum, page, position, length, border, minimal;
        int32_t first, last;
    } cases[] = {
        {"a tenth of a 200-pixel track", 0, 99, 10, 0, 200, 0, 0, 0, 20},
        {"borders offset the track", 0, 99, 10, 50, 232, 16, 0, 116, 136},
        {"the page covers the range", 0, 9, 10, 0, 120, 10, 0, 10, 110},
        {"an empty range", 5, 4, 3, 5, 120, 10, 0, 10, 110},
        // 100 to 102 grown by 8.5 on each side, halves rounded up.
        {"a short thumb grows on both sides", 0, 999, 10, 500, 200, 0, 20, 92, 111},
        {"and is pushed back in at the start", 0, 999, 10, 0, 200, 0, 20, 0, 19},
        {"and at the end", 0, 999, 10, 990, 200, 0, 20, 181, 200},
        {"a track no longer than the least thumb is all thumb", 0, 999, 10, 500, 50, 15, 20, 15,
         35},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YScrollBar bar(nullptr, "bar", true);
        bar.SetSize(YSize{16, c.length});
        bar.minimum = c.minimum;
        bar.maximum = c.maximum;
        bar.pageSize = c.page;
        bar.position = c.position;
        // The second argument is the least thumb length, counted with both end pixels. A thumb
        // from 100 to 102 has 3 pixels, so reaching 20 takes 17 more, 8.5 on each side. At the
        // ends the thumb is moved, not cut: 0 to 19 and 181 to 200 are still 20 pixels.
        bar.ComputeThumb(c.border, c.minimal);
        EXPECT_EQ(bar.thumbFirst, c.first);
        EXPECT_EQ(bar.thumbLast, c.last);
    }
    // A collapsed bar measures its collapsed length.
    YScrollBar bar(nullptr, "bar", false);
    bar.SetSize(YSize{400, 16});
    // A tenth of the collapsed 200 pixels is the 20 expected below. Measuring the full 400 would
    // give 40.
    bar.SetCollapsedSize(YSize{200, 0});
    bar.SetCollapsed(true);
    bar.maximum = 99;
    bar.pageSize = 10;
    bar.ComputeThumb(0, 0);
    EXPECT_EQ(bar.thumbLast, 20);
}

// Compares the pixel kernel with a model that walks the same integer line. The colour depends on
// the parity of x + y and not on a count of steps, so clipping the start of a line doesn't shift
// its pattern. On a diagonal x + y stays even, so the whole line has the first colour.
TEST(DottedLine, AlternateTheTwoColoursAlongTheIntegerLine)
{
    const YColor a{200, 100, 50, 255};
    const YColor b{10, 20, 30, 128};
    const struct
    {
        const char* what;
        YPoint from;
        YPoint to;
        YRectangle clip;
        int pixels; // -1: not counted
    } cases[] = {
        {"a row alternates", {0, 0}, {5, 0}, {0, 0, 15, 11}, 6},
        {"a diagonal keeps one colour", {1, 1}, {8, 8}, {0, 0, 15, 11}, 8},
        {"slope one half shares columns", {0, 0}, {10, 5}, {0, 0, 15, 11}, -1},
        {"backwards and steep", {12, 11}, {9, 0}, {0, 0, 15, 11}, -1},
        {"clipped at both ends", {-5, 3}, {30, 9}, {2, 1, 13, 10}, -1},
        {"outside the clip", {0, 0}, {15, 0}, {0, 2, 15, 11}, 0},
        {"one point", {4, 4}, {4, 4}, {0, 0, 15, 11}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YBitmap bitmap;
        Paint(bitmap, 16, 12,
              [](int x, int y) {
                  return YColor{uint8_t(x * 9), uint8_t(y * 13), 77, 255};
              });
        bitmap.SetClipRectangle(c.clip);
        // Copied after the background is painted and before the kernel runs, so the model starts
        // from the same pixels as the bitmap.
        Model::Picture expected = Model::Of(bitmap);
        const Model::Visits visits = Model::IntegerLine(c.clip, c.from, c.to);
        for (const Model::Visit& v : visits)
        {
            YColor colour = (v.x + v.y) % 2 == 0 ? a : b;
            // Each visit blends over what the model picture already holds, so a pixel visited
            // twice is also blended twice. This matters for the second colour, whose alpha is 128.
            expected.At(v.x, v.y) = Model::Combine(1, expected.At(v.x, v.y), colour, colour.alpha);
        }
        if (c.pixels >= 0)
        {
            EXPECT_EQ(int(visits.size()), c.pixels);
        }
        YPixelKernel<YDrawOperation::DottedLineTo, YColorOp::Alphablend>::Draw(bitmap, c.from, c.to,
                                                                               a, b);
        EXPECT_TRUE(SamePixels(bitmap, expected));
    }
    // Slope one half: where the line falls between rows, both rows of the column.
    Model::Visits visits = Model::IntegerLine({0, 0, 15, 11}, {0, 0}, {10, 5});
    // Counts the columns with exactly two visits. From (0, 0) to (10, 5) the line lies halfway
    // between two rows at the odd columns 1, 3, 5, 7 and 9, which makes five.
    int shared = 0;
    for (int64_t x = 0; x <= 10; ++x)
        shared += std::count_if(visits.begin(), visits.end(),
                                [x](const Model::Visit& v) { return v.x == x; }) == 2;
    EXPECT_EQ(shared, 5);
}

// Drawing.

class TexturedDrawing : public ::testing::Test
{
protected:
    void Load(const Change& change = {}) { LoadTextured(style, change); }

    // The control drawn by the style over the background; the model picture
    // starts as the background.
    void Draw(YControl& control, YBitmap& bitmap, Model::Picture& before)
    {
        // The bitmap is exactly as large as the control, so coordinates in the control and in the
        // bitmap agree.
        const YSize size = control.GetCurrentSize();
        Paint(bitmap, size.width, size.height,
              [](int x, int y) {
                  // The background changes with the position, so a pixel drawn in the wrong place
                  // or left out doesn't pass as correct. The widest control drawn here has 82
                  // columns and reaches 81 x 3 = 243, which still fits a byte.
                  return YColor{uint8_t(x * 3), uint8_t(y * 5), 60, 255};
              });
        before = Model::Of(bitmap);
        YDrawerUsingStyle<YDrawerToYBitmap> drawer;
        drawer.SetTargetBitmap(&bitmap);
        drawer.SetStyle(&style);
        drawer.SetControl(&control);
        // The state comes from the control, so a test sets up the control completely before
        // calling Draw.
        drawer.SetState(control.GetDrawState());
        style.DrawControl(&control, drawer);
    }
    TexturedTestStyle style;
};

TEST_F(TexturedDrawing, DrawNothingBehindStaticsAndEmptyControls)
{
    Load();
    for (int32_t type : {YControlTypeEmpty, YControlTypeNoBackground, YControlTypeStatic})
    {
        StateControl<YControl> control(nullptr, "c");
        control.SetControlType(type);
        control.SetSize(YSize{12, 9});
        YBitmap bitmap;
        Model::Picture before;
        Draw(control, bitmap, before);
        EXPECT_TRUE(SamePixels(bitmap, before)) << type;
    }
}

// The selection is a range of whole columns at full height. Inside borders of 3, a width of 26
// leaves 20 columns, numbered 0 to 19, so a value of one half ends at 3 + 19 / 2 = 12 with integer
// division. Without a value one selected column remains, the same as for a value of 0.
TEST_F(TexturedDrawing, DrawTheTrackerBesideAndUnderItsSelection)
{
    Load([](DefinitionBuilder& d) { Item(d, "tracker").SetAttribute("bordersize", "3"); });
    Value first(0.0, 0, 1);
    Value second(0.5, 0, 1);
    const struct
    {
        const char* what;
        Value* value;
        Value* secondValue;
        int32_t from, to; // selected columns
    } cases[] = {
        {"no value: the selector in the border column alone", nullptr, nullptr, 3, 3},
        {"a value at 0", &first, nullptr, 3, 3},
        {"from 0 to a half", &first, &second, 3, 3 + 19 / 2},
        {"a value at a half", &second, nullptr, 3, 3 + 19 / 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        StateControl<YTracker> tracker(nullptr, "tracker");
        tracker.SetSize(YSize{26, 6});
        tracker.SetValue(c.value);
        tracker.SetSecondValue(c.secondValue);
        YBitmap bitmap;
        Model::Picture expected;
        Draw(tracker, bitmap, expected);
        for (int32_t x = 0; x < 26; ++x)
        {
            // Each column gets one fill, either selected or plain, and the border columns on both
            // sides have the plain colour.
            const bool selected = x >= c.from && x <= c.to;
            StyleModel::FillRectangle(
                expected, {0, 0, 25, 5}, {x, 0, x, 5},
                selected ? YColor::FromText("A0A000FF") : YColor::FromText("0000A0FF"), 1);
        }
        EXPECT_TRUE(SamePixels(bitmap, expected));
    }
}

// The expected picture is built in layers: the frame over the whole window, then the caption over
// rows 0 to 5 for its height of 6, then the grip. The caption and the grip each replace or blend
// over the frame, so the frame has to come first.
TEST_F(TexturedDrawing, DrawTheWindowGripAndTheFrameUnderItsCaption)
{
    Load(
        [](DefinitionBuilder& d)
        {
            Item(d, "window/normalcaption").SetAttribute("captionimageheight", "6");
            // The caption's image is drawn at its own height.
            Item(d, "window/normalcaption/normal").SetAttribute("height", "6");
        });
    const struct
    {
        const char* what;
        bool resizable;
        int32_t captionType;
    } cases[] = {{"no grip, no caption", false, 0},
                 {"a grip", true, 0},
                 {"a caption", false, 2},
                 {"a caption type above 3 draws the frame alone", false, 7}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        StateControl<YControl> window(nullptr, "window");
        window.SetControlType(YControlTypeWindow);
        window.SetSize(YSize{30, 20});
        window.SetResizable(c.resizable, false);
        window.SetCaptionType(c.captionType);
        YBitmap bitmap;
        Model::Picture expected;
        Draw(window, bitmap, expected);
        const YRectangle clip{0, 0, 29, 19};
        StyleModel::FillRectangle(expected, clip, clip, YColor::FromText("101010FF"), 1);
        if (c.captionType == 2)
            StyleModel::FillRectangle(expected, clip, {0, 0, 29, 5}, YColor::FromText("203040FF"),
                                      1);
        if (c.resizable)
        {
            // The "shape" colour at ((255 + 1) * 180) / 256.
            YColor grip = YColor::FromText("404040");
            grip.alpha = 180;
            // The grip is a triangle with its right angle at (27, 17), two pixels in from the last
            // column 29 and the last row 19. Its legs reach 4 pixels to the left and 4 up.
            Model::Apply(expected, Model::PolygonFill(clip, {{23, 17}, {27, 17}, {27, 13}}), 1,
                         grip);
        }
        EXPECT_TRUE(SamePixels(bitmap, expected));
    }
}

// Tests two ways to a check mark: through a whole check box, whose state picks a fill colour, and
// through a direct call that stretches an icon. They treat state 3 differently: the box shows it
// as off, the icon as on.
TEST_F(TexturedDrawing, DrawTheCheckMarkOfTheStateAndTheIconsOfTheSlots)
{
    Load();
    style.m_sizes[YStyleSizeCheckBoxIconSize] = 7;
    const struct
    {
        int32_t state;
        bool radio;
        const char* mark;
    } cases[] = {{0, false, "FF0000FF"},
                 {1, false, "00FF00FF"},
                 {2, true, "888888FF"},
                 // A box holds no state outside 0 to 2: it shows such a value as off.
                 {3, false, "FF0000FF"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        StateControl<YCheckBox> box(nullptr, "box");
        box.SetSize(YSize{20, 10});
        box.SetState(c.state);
        // The radio row expects the plain "grayed" colour because the loaded definition has no
        // radiobutton item, so the radio images are copies of the check box's.
        box.SetInRadioGroup(c.radio);
        YBitmap bitmap;
        Model::Picture expected;
        Draw(box, bitmap, expected);
        const YRectangle clip{0, 0, 19, 9};
        StyleModel::FillRectangle(expected, clip, clip, YColor::FromText("808080FF"), 1);
        // The mark's edges are inclusive, so a size of 7 fills columns 0 to 7, eight in all, over
        // the full height of 10 rows.
        StyleModel::FillRectangle(expected, clip, {0, 0, 7, 9},
                                  YColor::FromText(YString::FromAnsi(c.mark)), 1);
        EXPECT_TRUE(SamePixels(bitmap, expected));
    }
    // Slot 40: state 3 is "on"; the icon stretched at the alpha times the state.
    for (int32_t state : {0, 1, 2, 3})
    {
        YBitmap bitmap;
        Paint(bitmap, 8, 8, [](int, int) { return YColor{50, 50, 50, 255}; });
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&bitmap);
        style.DrawCheckIcon(nullptr, drawer, state, YRectangle{0, 0, 7, 7});
        const YBitmap& icon = state == 0   ? style.checkIconOff
                              : state == 2 ? style.checkIconGrayed
                                           : style.checkIconOn;
        // The drawer's state 0 is disabled: the disabled alpha is 1 here.
        YBitmap background;
        // The background is painted a second time because the first bitmap already holds the icon,
        // and the model has to start from untouched pixels.
        Paint(background, 8, 8, [](int, int) { return YColor{50, 50, 50, 255}; });
        Model::Picture expected = Model::Of(background);
        // The whole 4 x 4 icon, source {0, 0, 3, 3}, is stretched over all 8 x 8 pixels.
        Model::StretchBlt(expected, {0, 0, 7, 7}, Model::Of(icon), {0, 0, 7, 7}, 0, 0, 3, 3, 1,
                          255);
        EXPECT_TRUE(SamePixels(bitmap, expected)) << state;
    }
}

TEST_F(TexturedDrawing, DrawTheScrollBarAndItsThumb)
{
    Load();
    StateControl<YScrollBar> bar(nullptr, "bar", false);
    bar.SetSize(YSize{82, 8});
    bar.maximum = 99;
    bar.pageSize = 10;
    bar.position = 50;
    YBitmap bitmap;
    Model::Picture expected;
    // Drawing also computes the bar's thumb, which the test never does itself, so the thumb can be
    // checked only after this call.
    Draw(bar, bitmap, expected);
    // A track of 82 - 2 x 16 = 50: the page from 25 to 30, as long as the
    // locator's 6 pixels.
    EXPECT_EQ(bar.thumbFirst, 16 + 25);
    EXPECT_EQ(bar.thumbLast, 16 + 30);
    const YRectangle clip{0, 0, 81, 7};
    StyleModel::FillRectangle(expected, clip, clip, YColor::FromText("222222FF"), 1);
    // The thumb is drawn from 41 to 46 with both ends included. That is 6 columns, so the least
    // length doesn't make it grow.
    StyleModel::FillRectangle(expected, clip, {41, 0, 46, 7}, YColor::FromText("DDDDDDFF"), 1);
    EXPECT_TRUE(SamePixels(bitmap, expected));
}

// Each case lists the fills expected in drawing order, since a half-transparent selector blends
// over the item image below it. The list control also serves as the owner for tabs, menu bar items
// and splitters, where the method called decides which image is used.
TEST_F(TexturedDrawing, DrawListTabMenuBarAndSplitterItemsByTheirFlags)
{
    Load(
        [](DefinitionBuilder& d)
        {
            // With a disabled alpha of 0 a disabled selected item leaves the background unchanged,
            // which tells it clearly from an enabled one.
            Item(d, "listcontrol/selecteditem").SetAttribute("Disabledalpha", "0");
            Item(d, "splitter/vimage/clicked").SetAttribute("color", "FFFFFFFF");
            Item(d, "splitter/vimage/clicked").SetAttribute("Gradient", "0");
        });
    StateControl<YControl> list(nullptr, "list");
    list.SetControlType(YControlTypeListBox);
    StateControl<YControl> menu(nullptr, "menu");
    menu.SetControlType(YControlTypeMenu);
    const YRectangle r{1, 1, 6, 3};
    struct Case
    {
        const char* what;
        std::function<void(YDrawer&)> draw;
        std::vector<std::pair<const char*, int>> fills; // colour, state alpha
    };
    const Case cases[] = {
        {"a selected enabled list item with the selector",
         [&](YDrawer& d) { style.DrawListItem(&list, d, r, 4 | 8, true); },
         {{"0000FFFF", 255}, {"FFFF0080", 255}}},
        {"a disabled item's selected image at the disabled alpha",
         [&](YDrawer& d) { style.DrawListItem(&list, d, r, 8, false); },
         {{"0000FFFF", 0}}},
        {"a menu's items",
         [&](YDrawer& d) { style.DrawListItem(&menu, d, r, 4, true); },
         {{"FF00FF80", 255}}},
        {"a tab", [&](YDrawer& d) { style.DrawTab(&list, d, r, false); }, {{"333333FF", 255}}},
        {"a selected tab",
         [&](YDrawer& d) { style.DrawTab(&list, d, r, true); },
         {{"555555FF", 255}}},
        {"a menu bar item",
         [&](YDrawer& d) { style.DrawMenuBarItem(&list, d, r, true, true); },
         {{"555555FF", 255}}},
        {"a clicked vertical splitter",
         [&](YDrawer& d) { style.DrawSplitter(&list, d, r, 2, true); },
         {{"FFFFFFFF", 255}}},
        {"a horizontal splitter",
         [&](YDrawer& d) { style.DrawSplitter(&list, d, r, 1, true); },
         {{"886644FF", 255}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        YBitmap bitmap;
        // The bitmap is one pixel larger than the item rectangle on every side, so drawing beyond
        // the rectangle changes a pixel that the model leaves alone.
        Paint(bitmap, 8, 5,
              [](int x, int y) {
                  return YColor{uint8_t(x * 20), uint8_t(y * 40), 9, 255};
              });
        Model::Picture expected = Model::Of(bitmap);
        for (const auto& [colour, alpha] : c.fills)
            StyleModel::FillRectangle(
                expected, {0, 0, 7, 4}, r,
                StyleModel::WithAlpha(YColor::FromText(YString::FromAnsi(colour)), alpha), 1);
        YDrawerUsingStyle<YDrawerToYBitmap> drawer;
        drawer.SetTargetBitmap(&bitmap);
        drawer.SetStyle(&style);
        // The drawer is enabled in every case, so the disabled look of the second row has to come
        // from the flags passed to DrawListItem.
        drawer.SetState(YDrawStateEnabled);
        c.draw(drawer);
        EXPECT_TRUE(SamePixels(bitmap, expected));
    }
}

// Draws through a drawer that passes its output on to another one, shifted by (2, 1). The line
// from (1, 1) to (8, 1) lands at (3, 2) to (10, 2) in the bitmap.
TEST_F(TexturedDrawing, DrawTreeLinesDottedThroughOffsetDrawers)
{
    Load();
    YBitmap bitmap;
    Paint(bitmap, 12, 8, [](int, int) { return YColor{200, 200, 200, 255}; });
    Model::Picture expected = Model::Of(bitmap);
    YColor a = style.treeLineColor;
    YColor b = a;
    // The second colour has about half the alpha of the first: (160 + 1) * 128 / 256 is 80 after
    // truncation.
    b.alpha = uint8_t((a.alpha + 1) * 128 / 256);
    for (const Model::Visit& v : Model::IntegerLine({0, 0, 11, 7}, {3, 2}, {10, 2}))
    {
        // The parity is taken in bitmap coordinates. The first pixel is (3, 2), whose sum 5 is
        // odd, so the line starts with the weaker colour. Counted in the offset drawer's own
        // coordinates, (1, 1) would be even and the pattern would be swapped.
        YColor colour = (v.x + v.y) % 2 == 0 ? a : b;
        expected.At(v.x, v.y) = Model::Combine(1, expected.At(v.x, v.y), colour, colour.alpha);
    }
    YDrawerUsingStyle<YDrawerToYBitmap> target;
    target.SetTargetBitmap(&bitmap);
    target.SetStyle(&style);
    YDrawer offset;
    offset.SetTarget(&target);
    offset.SetOrigin(2, 1);
    offset.SetState(YDrawStateEnabled);
    style.DrawTreeLine(nullptr, offset, 1, 1, 8, 1);
    EXPECT_TRUE(SamePixels(bitmap, expected));
}

// Lifetimes.

struct Ping : YEventParams
{
};

// A style that is also an event handler. The counter is held by pointer so that it can outlive the
// style and still be read after the style is gone; it has to be set before the first event fires.
class ListeningStyle : public YTexturedStyle
{
public:
    void OnPing(const Ping&) { ++*calls; }
    int* calls = nullptr;
};

// Covers a style destroyed without any load, one loaded twice, and one destroyed while still
// registered with an event.
TEST(TexturedLifetime, ReleaseEverythingWhetherLoadedOrNot)
{
    {
        YTexturedStyle neverLoaded;
    }
    {
        auto twice = std::make_unique<TexturedTestStyle>();
        LoadTextured(*twice);
        LoadTextured(*twice, [](DefinitionBuilder& d)
                     { Item(d, "button/image/normal/image").SetAttribute("id", "iconon"); });
        // The second load must replace the image's layers and not add to them, so exactly one
        // layer is expected.
        EXPECT_EQ(twice->button.image.images[0].layers.Count(), 1);
    }
    int calls = 0;
    // Declared outside the inner block so that it outlives the style. The event can then be fired
    // again after the style's destruction.
    YEvent<Ping> event;
    {
        ListeningStyle style;
        style.calls = &calls;
        event.AddHandler(&style, &ListeningStyle::OnPing);
        event.Fire(Ping{});
        EXPECT_EQ(calls, 1);
    }
    // The style left the event when it went.
    event.Fire(Ping{});
    // Both checks are needed: the unchanged count shows that no call reached the destroyed style,
    // and the handler count shows that its entry was really removed.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.GetHandlerCount(), 0);
}
} // namespace
