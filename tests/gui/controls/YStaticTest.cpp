/*
 * Checks what static texts, colour boxes, gradient panels, buttons and check boxes measure, paint
 * and post, without opening a window. The controls get no parent; Sized gives them their size and
 * they paint into a ContentDrawer, whose recorded fills and texts are compared with expected
 * rectangles and colours. Rectangles are inclusive, so a width of 20 ends at x 19. A panel's
 * change is posted to the global event processor, so the pending events must be run before a
 * listener is looked at. Contents are shared by reference count, which one test follows step by
 * step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/YEventProcessor.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YStatic.h"
#include "gui/drawing/YRenderer.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/StyleTestSupport.h"
#include "tests/gui/controls/ContentTestSupport.h"

namespace
{
// A control of the size, its client rectangle the whole of it (no style).
template <class Control> Control& Sized(Control& control, YSize size)
{
    // The size has to be stored before the frame rectangles are updated, because the client
    // rectangle the paint tests compare is worked out from it.
    control.StoreSize(size);
    control.UpdateFrameRects();
    return control;
}

TEST(Statics, StaticsArePassiveAndKeepTheirWidthUnlessTheyStretch)
{
    YStatic label(nullptr, YString("label"), YContent::FromText(YString("Gain"), 24));
    EXPECT_FALSE(label.Flags().TabStop());
    EXPECT_TRUE(label.Flags().Passive());
    EXPECT_EQ(label.GetControlType(), YControlTypeStatic);
    EXPECT_EQ(label.GetLayoutRatio().x, 0);
    YStatic wide(nullptr, YString("wide"), YContent::FromText(YString("Gain"), 24), true);
    EXPECT_NE(wide.GetLayoutRatio().x, 0);

    // The wrapping static drops the one-line flag and takes the room it is given.
    YStaticMultiLine text(nullptr, YString("text"), YString("a b c"), 24);
    // Of the 24 passed in, 8 is left: the bit 16 is the one taken away.
    EXPECT_EQ(text.GetContent()->textFlags, 8);
    EXPECT_EQ(text.GetLayoutRatio(), (YPoint{100, 100}));
}

TEST(Statics, ColourBoxesFillTheirSwatch)
{
    YColorBox box(nullptr, YString("box"));
    EXPECT_EQ(box.GetControlType(), YControlTypeNoBackground);
    EXPECT_NE(box.GetLayoutRatio().x, 0) << "the box without content stretches";
    int32_t width = 0;
    int32_t height = 0;
    box.GetMinimalSize(width, height);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
    Sized(box, YSize{20, 10});

    // The colour expected when the box has no colour of its own, as in the cases with an empty
    // color.
    const YColor shape = ContentDrawer::StdColour(1);
    const struct
    {
        const char* name;
        YColor color;
        uint8_t alpha;
        int32_t stateAlpha;
        int32_t radius;
        int32_t inset;
        // The braces list blue, green, red and then alpha. A state alpha of 128 on an own alpha of
        // 128 gives ((128 + 1) * 128) >> 8 = 16512 >> 8 = 64.
        YColor expected;
        const char* kind;
        // The box is 20 x 10, so its whole area ends at 19, 9. An inset of 2 moves each side
        // inwards: 19 - 2 = 17 and 9 - 2 = 7.
        YRectangle rectangle;
    } cases[] = {
        {"the indexed colour", {}, 255, 255, 0, 0, shape, "rectangle", {0, 0, 19, 9}},
        {"the own colour with alpha 128 before the state alpha",
         {1, 2, 3, 128},
         255,
         255,
         0,
         0,
         {1, 2, 3, 128},
         "rectangle",
         {0, 0, 19, 9}},
        {"then scaled by the state alpha",
         {1, 2, 3, 128},
         255,
         128,
         0,
         0,
         {1, 2, 3, 64},
         "rectangle",
         {0, 0, 19, 9}},
        {"the box's alpha on the indexed colour",
         {},
         128,
         255,
         0,
         0,
         {shape.blue, shape.green, shape.red, uint8_t(((shape.alpha + 1) * 128) >> 8)},
         "rectangle",
         {0, 0, 19, 9}},
        {"rounded and inset", {}, 255, 255, 4, 2, shape, "round", {2, 2, 17, 7}},
    };
    // One box serves all cases, so each case sets all four fields; a field left out would keep the
    // value of the case before. The drawer is new each time, which keeps the count of fills at
    // one.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        box.color = c.color;
        box.alpha = c.alpha;
        box.cornerRadius = c.radius;
        box.inset = c.inset;
        ContentDrawer drawer;
        drawer.stateAlpha = c.stateAlpha;
        box.Paint(drawer);
        // An assertion rather than an expectation, since the lines below index the first fill.
        ASSERT_EQ(drawer.fills.size(), 1u);
        EXPECT_EQ(drawer.fills[0].kind, c.kind);
        EXPECT_EQ(drawer.fills[0].colour, c.expected);
        EXPECT_EQ(drawer.fills[0].rectangle, c.rectangle);
        EXPECT_TRUE(drawer.texts.empty()) << "an empty content draws nothing";
    }

    // With a content it measures and draws that too.
    YColorBox labelled(nullptr, YString("labelled"), YContent::FromText(YString("ab"), 24), false);
    EXPECT_EQ(labelled.GetLayoutRatio().x, 0);
    Sized(labelled, YSize{40, 20});
    ContentDrawer drawer;
    labelled.Paint(drawer);
    EXPECT_EQ(drawer.fills.size(), 1u);
    ASSERT_EQ(drawer.texts.size(), 1u);
    EXPECT_EQ(drawer.texts[0].text, "ab");
}

TEST(Statics, GradientPanelsDrawTheirLinesAndTheGradientInside)
{
    YPanelGradient panel(nullptr, YString("panel"), YContent::FromText(YString(), 24));
    EXPECT_EQ(panel.GetControlType(), YControlTypeNoBackground);
    EXPECT_EQ(panel.GetLayoutRatio(), (YPoint{100, 100}));
    Sized(panel, YSize{30, 20});

    // The factor on each channel, held to 255 and truncated.
    EXPECT_EQ(YPanelGradient::Factored(YColor{200, 100, 255, 7}, 2.0F), (YColor{255, 200, 255, 7}));
    // 127.5 becomes 127, 0.5 becomes 0 and 1.5 becomes 1. The alpha of 9 is not multiplied.
    EXPECT_EQ(YPanelGradient::Factored(YColor{255, 1, 3, 9}, 0.5F), (YColor{127, 0, 1, 9}));

    {
        ContentDrawer drawer;
        panel.Paint(drawer);
        ASSERT_EQ(drawer.fills.size(), 1u);
        EXPECT_EQ(drawer.fills[0].kind, "gradient");
        EXPECT_EQ(drawer.fills[0].rectangle, (YRectangle{0, 0, 29, 19})) << "no lines";
        YColor light = ContentDrawer::StdColour(3);
        YColor dark = ContentDrawer::StdColour(4);
        // The gradient is expected opaque whatever alpha the standard colours have, so the alpha
        // is set before comparing.
        light.alpha = 255;
        dark.alpha = 255;
        EXPECT_EQ(drawer.fills[0].colour, light);
        EXPECT_EQ(drawer.fills[0].last, dark);
        EXPECT_EQ(drawer.fills[0].extra, 2) << "top to bottom";
    }

    panel.leftLineIndex = 5;
    panel.topLineIndex = 6;
    panel.rightLineIndex = 7;
    panel.bottomLineIndex = 2;
    panel.leftFactor = 2.0F;
    panel.bottomFactor = 0.5F;
    // The own colour takes the place of the indexed first colour. Its alpha of 1 is chosen to show
    // that the panel paints with 255 anyway.
    panel.color1 = YColor{9, 8, 7, 1};
    panel.color2Factor = 0.25F;
    ContentDrawer drawer;
    panel.Paint(drawer);
    ASSERT_EQ(drawer.fills.size(), 5u);
    // The order in which the panel draws its lines: left, top, right, bottom. Each corner pixel
    // belongs to one line: the left line has both left corners, the top line the upper right one
    // and the right line the lower right one, so the bottom line runs from 1 to 28.
    const struct
    {
        YRectangle line;
        YColor colour;
    } lines[] = {
        {{0, 0, 0, 19}, YPanelGradient::Factored(ContentDrawer::StdColour(5), 2.0F)},
        {{1, 0, 29, 0}, ContentDrawer::StdColour(6)},
        {{29, 1, 29, 19}, ContentDrawer::StdColour(7)},
        {{1, 19, 28, 19}, YPanelGradient::Factored(ContentDrawer::StdColour(2), 0.5F)},
    };
    for (int32_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawer.fills[i].kind, "line");
        EXPECT_EQ(drawer.fills[i].rectangle, lines[i].line);
        EXPECT_EQ(drawer.fills[i].colour, lines[i].colour);
    }
    EXPECT_EQ(drawer.fills[4].rectangle, (YRectangle{1, 1, 28, 18})) << "a pixel lost each side";
    EXPECT_EQ(drawer.fills[4].colour, (YColor{9, 8, 7, 255})) << "the own colour, opaque";
    // The second colour still comes from index 4, as in the first painting. The factor is applied
    // first and the alpha is set to opaque afterwards.
    YColor dark = YPanelGradient::Factored(ContentDrawer::StdColour(4), 0.25F);
    dark.alpha = 255;
    EXPECT_EQ(drawer.fills[4].last, dark);

    // The red and the black panels run from their colour to a quarter of it.
    YPanelGradientRed red(nullptr, YString("red"), YContent::Create());
    YPanelGradientBlack black(nullptr, YString("black"), YContent::Create());
    EXPECT_EQ(red.color1Index, YStdColorRed);
    EXPECT_EQ(red.color2Index, YStdColorRed);
    EXPECT_EQ(red.color2Factor, 0.25F);
    EXPECT_EQ(black.color1Index, YStdColorDark);
    EXPECT_EQ(black.color2Factor, 0.25F);
}

TEST(Statics, AGradientPanelPressPostsItsChangeAndTravelsOn)
{
    YPanelGradient panel(nullptr, YString("panel"), YContent::Create());
    struct Listener : YEventTarget
    {
        void Changed(const YOnNotifyParams& change) { senders.push_back(change.sender); }
        std::vector<YObject*> senders;
    } listener;
    panel.onChange.AddHandler(&listener, &Listener::Changed);
    YControlEvent press;
    press.code = YControlEvent::LeftPress;
    EXPECT_EQ(panel.OnEvent(press), 0) << "not handled: the press travels on";
    EXPECT_TRUE(listener.senders.empty()) << "posted, not called";
    // The handler runs here, when the queue is worked off, and not inside OnEvent.
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    ASSERT_EQ(listener.senders.size(), 1u);
    EXPECT_EQ(listener.senders[0], &panel);
    YControlEvent release;
    release.code = YControlEvent::LeftRelease;
    // The release posts nothing, so the count stays at one after the queue has been run again.
    panel.OnEvent(release);
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    EXPECT_EQ(listener.senders.size(), 1u);

    YCursor* custom = nullptr;
    panel.Flags().SetPassive(false);
    EXPECT_EQ(panel.GetCursor(0, 0, custom), YStdCursorLink);
}

TEST(Statics, SharedContentsChangeOnlyWhereMadePrivate)
{
    const YContent shared = YContent::FromText(YString("shared"), 24);
    YStatic a(nullptr, YString("a"), shared);
    YStatic b(nullptr, YString("b"), shared);
    // One reference is held by the local variable and one by each of the two controls.
    EXPECT_EQ(shared.GetReferenceCount(), 3);
    a.GetContentHolder().MakePrivate().SetText(YString("own"));
    // Making the content private gave the first control a copy of its own and dropped its
    // reference to the shared one, so the new text does not reach the other control.
    EXPECT_EQ(shared.GetReferenceCount(), 2);
    EXPECT_EQ(Ascii(a.GetContent()->text), "own");
    EXPECT_EQ(Ascii(b.GetContent()->text), "shared");
    EXPECT_EQ(Ascii(shared->text), "shared");
    b.SetContent(YContent::FromText(YString("new"), 24));
    // Replacing the second control's content drops the last reference but the local one.
    EXPECT_EQ(shared.GetReferenceCount(), 1);

    // The caption content: the cached one, else a fresh one each time.
    YControl control(nullptr, YString("control"));
    control.SetCaption(YString("Title"), 0);
    const YContent first = control.GetCaptionContent();
    const YContent second = control.GetCaptionContent();
    // Nothing is cached yet, so two calls build two contents with equal text. After
    // SetCaptionContent the very content that was set comes back.
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(Ascii(first->text), "Title");
    EXPECT_EQ(Ascii(second->text), "Title");
    EXPECT_EQ(first->textFlags, 24);
    control.SetCaptionContent(shared);
    EXPECT_EQ(control.GetCaptionContent().Get(), shared.Get());
}
// A style whose drawers measure with the content test drawer's fake fonts and sizes.
class MeasuringStyle : public NeutralStyle
{
public:
    MeasuringStyle() { SetRenderer(new Renderer(this)); }
    class Renderer : public YRenderer_YBitmap
    {
    public:
        explicit Renderer(YStyle* style) : YRenderer_YBitmap(style) {}
        // Each request gets a new drawer, which ReleaseDrawer deletes, so no measurement sees what
        // an earlier one recorded.
        YDrawer* CreateDrawer(YControl*) override { return new ContentDrawer; }
        void ReleaseDrawer(YControl*, YDrawer* drawer) override { delete drawer; }
    };
};

TEST(ContentControls, MeasureTheirContentAndPaintItIntoTheClientRectangle)
{
    MeasuringStyle style;
    // "aaa bbb" wraps: 5-pixel characters and blanks, lines of 10; borders 5 and 6.
    YStatic text(nullptr, YString("text"), YContent::FromText(YString("aaa bbb"), 0));
    // The style is declared before the text and therefore outlives it; the control is also
    // detached from it before painting.
    text.SetStyle(&style);
    int32_t width = 0;
    int32_t height = 0;
    text.GetMinimalSize(width, height);
    // Seven characters of 5 pixels give 35, and the left and right borders of 5 add 10. The height
    // is one line of 10 plus two borders of 6.
    EXPECT_EQ(width, 35 + 10);
    EXPECT_EQ(height, 10 + 12);
    text.Flags().SetPlastic(true);
    text.GetMinimalSize(width, height);
    EXPECT_EQ(width, 15 + 10) << "plastic: the widest word";
    EXPECT_EQ(height, 10 + 12);
    // Both arguments and results include the borders. Of 40 pixels 30 are left for the text, which
    // needs 35 and so breaks into two lines. The other way round, a height of 32 has room for two
    // lines, so the widest word of 15 is wide enough.
    EXPECT_EQ(text.ComputePlasticSize(0, 30 + 10), 20 + 12) << "the height for a width";
    EXPECT_EQ(text.ComputePlasticSize(1, 20 + 12), 15 + 10) << "the width for a height";

    // A selected control is filled with the inverted shape colour at the state alpha.
    text.SetStyle(nullptr);
    Sized(text, YSize{50, 20});
    text.Flags().SetSelected(true);
    ContentDrawer drawer;
    drawer.stateAlpha = 128;
    text.DrawBackground(drawer);
    ASSERT_EQ(drawer.fills.size(), 1u);
    const YColor shape = ContentDrawer::StdColour(1);
    EXPECT_EQ(drawer.fills[0].colour,
              (YColor{uint8_t(255 - shape.blue), uint8_t(255 - shape.green),
                      uint8_t(255 - shape.red), uint8_t((shape.alpha + 1) * 128 / 256)}));
    EXPECT_EQ(drawer.fills[0].rectangle, (YRectangle{0, 0, 49, 19}));
    text.Paint(drawer);
    ASSERT_EQ(drawer.texts.size(), 1u);
    // The client area ends at 49, 19. Taking off the borders of 5 and 6 on both sides leaves 5 to
    // 44 and 6 to 13.
    EXPECT_EQ(drawer.texts[0].rectangle, (YRectangle{5, 6, 44, 13}));
}

TEST(ContentControls, ButtonsShowTheirSwitchedContentAndLargeControlsTheirDocument)
{
    YButton button(nullptr, YString("b"), YContent::FromText(YString("off"), 24));
    EXPECT_EQ(button.GetContent()->alignment, 0) << "centred";
    button.SetSwitchedContent(YContent::FromText(YString("on"), 24));
    button.SetSwitchable(true);
    EXPECT_EQ(Ascii(button.GetContent()->text), "off");
    bool outside = true;
    // The button reads the bound variable whenever it is asked: writing to it below changes the
    // content shown without any call to the button. The variable has to live as long as it is
    // bound.
    button.SetSwitched(YValueHolder<bool>::Bound(&outside));
    EXPECT_EQ(Ascii(button.GetContent()->text), "on");
    outside = false;
    EXPECT_EQ(Ascii(button.GetContent()->text), "off");
    button.Click();
    EXPECT_TRUE(outside) << "the click writes the caller's variable";
    // An empty holder ends the binding. The variable is true at this moment, so a false result
    // shows that the button no longer reads it.
    button.SetSwitched(YValueHolder<bool>());
    EXPECT_FALSE(button.IsSwitched()) << "back to its own state";
    YEventProcessor::GetGlobal().ProcessPendingEvents();

    YButtonWithInfo info(nullptr, YString("info"), YString("Title"), YString("Text"), 29);
    const YContent shown = info.GetContent();
    // The flag is masked out because the content may carry other flags besides.
    EXPECT_EQ(shown->flags & YContentData::HasDocument, YContentData::HasDocument);
    EXPECT_GT(shown->document->GetItemCount(), 0);
    YCheckBoxWithInfo box(nullptr, YString("box"), YString("Title"), YString("Text"),
                          YValueHolder<int8_t>(1));
    EXPECT_EQ(box.GetContent()->flags & YContentData::HasDocument, YContentData::HasDocument);
    EXPECT_EQ(box.GetContent()->alignment, 1);
    EXPECT_EQ(box.GetState(), 1);
}
} // namespace
