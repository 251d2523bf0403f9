/*
 * Checks the answers of the base style on colours, metrics, borders, content inversion, scaling
 * and numbers outside their tables. The tests load no definition: they write straight into the
 * style's tables, set up a StyledControl where one is needed and compare what the style returns.
 * Tests that run through a table of cases build a new style for each case, so no setting leaks
 * into the next, and most messages carry the case's text or numbers. Expected values are written
 * out as literals, so a changed rule shows up as a changed number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/styles/YBaseStyle.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/styles/StyleFixtures.h"

namespace
{

// Takes red first, whereas the braces of YColor take blue first; the expected colours below rely
// on this order.
constexpr YColor RGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    return YColor::FromRGBA(r, g, b, a);
}

// The state acts on alpha alone, by multiplying the factors of the bits that are set: 255 * 0.7 *
// 0.5 gives 89 for focused and highlighted, and 255 * 0.5 gives 127 for disabled, both cut down to
// whole numbers. A product above 255 is held there, as with 200 * 1.6 = 320.
TEST(YBaseStyleTest, ColoursFollowTheStateAndTheInversion)
{
    struct Case
    {
        const char* what;
        int32_t index;
        YColor defined;
        // The text colour matters to red and green, which are mixed with it.
        YColor text;
        // A state without the enabled bit, such as 0, counts as disabled.
        YDrawState state;
        bool contentInverted;
        bool ownInversion;
        YColor expected;
    };
    const YDrawState enabled = YDrawStateEnabled;
    const YColor black = RGBA(0, 0, 0);
    const YColor white = RGBA(255, 255, 255);
    // Inversion replaces the value by 255 minus it, so grey 100 becomes 155, and two inversions
    // undo each other. Red and green are two thirds of the defined colour plus a third of the text
    // colour: green 150 with grey 90 gives 100 + 30 = 130. Inversion reaches red through the text:
    // white text turns black, its third drops out, and 255 becomes 170.
    const Case cases[] = {
        {"disabled text at alpha 0.5", YStdColorText, black, black, 0, false, false,
         RGBA(0, 0, 0, 127)},
        {"enabled text keeps its alpha", YStdColorText, RGBA(10, 20, 30, 200), black, enabled,
         false, false, RGBA(10, 20, 30, 200)},
        {"focused and highlighted multiply", YStdColorShape, RGBA(1, 2, 3), black,
         enabled | YDrawStateFocused | YDrawStateHighlighted, false, false, RGBA(1, 2, 3, 89)},
        {"a clicked factor above 1 is held at 255", YStdColorShape, RGBA(1, 2, 3, 200), black,
         enabled | YDrawStateClicked, false, false, RGBA(1, 2, 3, 255)},
        {"inverted grey turns its value over", YStdColorLight, RGBA(100, 100, 100), black, enabled,
         true, false, RGBA(155, 155, 155)},
        {"both inversions cancel", YStdColorLight, RGBA(100, 100, 100), black, enabled, true, true,
         RGBA(100, 100, 100)},
        {"the own inversion alone inverts", YStdColorDark, RGBA(40, 40, 40), black, enabled, false,
         true, RGBA(215, 215, 215)},
        {"red with black text takes two thirds", YStdColorRed, RGBA(255, 0, 0), black, enabled,
         false, false, RGBA(170, 0, 0)},
        {"red with white text adds a third of it", YStdColorRed, RGBA(255, 0, 0), white, enabled,
         false, false, RGBA(255, 0, 0)},
        {"red inverted under white text", YStdColorRed, RGBA(255, 0, 0), white, enabled, true,
         false, RGBA(170, 0, 0)},
        {"green with grey text", YStdColorGreen, RGBA(0, 150, 0), RGBA(90, 90, 90), enabled, false,
         false, RGBA(0, 130, 0)},
        {"a content colour inverts like the text", YStdColorControlItem, RGBA(30, 30, 30), black,
         enabled, true, false, RGBA(225, 225, 225)},
        {"the shortcut colour is the last one", YStdColorShortcut, RGBA(5, 6, 7), black, enabled,
         false, false, RGBA(5, 6, 7)},
    };
    for (const Case& c : cases)
    {
        TestBaseStyle style;
        // The text colour is written before the defined one, so when the index is the text colour
        // itself, the defined value wins. The second case needs this: it expects 10, 20, 30 and
        // not the black given as text.
        style.m_colors[YStdColorText] = c.text;
        style.m_colors[c.index] = c.defined;
        style.m_stateAlphas[YBaseStyle::DisabledAlpha] = 0.5f;
        style.m_stateAlphas[YBaseStyle::FocusedAlpha] = 0.7f;
        style.m_stateAlphas[YBaseStyle::HighlightedAlpha] = 0.5f;
        style.m_stateAlphas[YBaseStyle::ClickedAlpha] = 1.6f;
        StyledControl control;
        control.SetContentInverted(c.contentInverted);
        control.SetInverted(c.ownInversion);
        YColor got = style.GetColor(c.index, &control, c.state);
        EXPECT_TRUE(SameColor(got, c.expected))
            << c.what << ": " << Describe(got) << " instead of " << Describe(c.expected);
    }
}

// The value must match exactly, 170 becoming 85 for the first colour, while hue and saturation may
// drift a little because the trip through byte-sized HSV and back rounds.
TEST(YBaseStyleTest, AnInvertedColourKeepsHueAndSaturation)
{
    TestBaseStyle style;
    StyledControl control;
    control.SetContentInverted(true);
    // The largest channel is red, then green, then blue, so the hues lie in different parts of the
    // circle. None lies near the point where the hue wraps, where a small drift would look like a
    // large difference.
    const YColor colours[] = {RGBA(170, 100, 50), RGBA(20, 160, 90), RGBA(60, 70, 150)};
    for (const YColor& colour : colours)
    {
        style.m_colors[YStdColorHighlight] = colour;
        YColor got = style.GetColor(YStdColorHighlight, &control, YDrawStateEnabled);
        uint8_t h0, s0, v0, h1, s1, v1;
        colour.ToHSV(h0, s0, v0);
        got.ToHSV(h1, s1, v1);
        EXPECT_EQ(v1, 255 - v0) << Describe(colour);
        EXPECT_NEAR(h1, h0, 2) << Describe(colour);
        EXPECT_NEAR(s1, s0, 3) << Describe(colour);
        EXPECT_EQ(got.alpha, colour.alpha);
    }
}

// With a control, state 0 would scale the alpha by the disabled factor, 99 * 0.1 giving 9, and the
// red would be mixed with the text colour. A null control must skip both steps.
TEST(YBaseStyleTest, WithoutAControlAColourIsAsDefined)
{
    TestBaseStyle style;
    style.m_colors[YStdColorRed] = RGBA(255, 0, 0, 99);
    style.m_stateAlphas[YBaseStyle::DisabledAlpha] = 0.1f;
    EXPECT_TRUE(SameColor(style.GetColor(YStdColorRed, nullptr, 0), RGBA(255, 0, 0, 99)));
}

// Rectangles include their right and bottom edges, so a width of 100 with a border of 2 ends at
// 100 - 2 - 1 = 97. A caption replaces the top border and leaves the bottom one: in the second
// case a client height of 40 becomes 40 + 21 + 5 = 66.
TEST(YBaseStyleTest, ControlMetricsComeFromTheTypesBordersAndCaptions)
{
    struct Case
    {
        const char* what;
        int32_t type;
        int32_t captionType;
        bool windowFrame;
        YSize size;
        bool collapsed;
        // A zero width or height here means that the ordinary size is used for that direction.
        // With {0, 20} the width stays 100 and the frame's bottom is 20 - 3 - 1 = 16.
        YSize collapsedSize;
        YRectangle frame;
        YRectangle client;
        // The table's minimum less the frame border on both sides, 10 - 4 and 8 - 6 for the plain
        // control. The result isn't held at zero: with the window borders it is 10 - 12 = -2 and 8
        // - 14 = -6.
        YSize minimal;
        // The default size is raised to the table's minimum where it is smaller, so a height of 4
        // becomes 8.
        YSize defaultSize;
        // The width is zero in these cases. The height is the caption's, or twice the client
        // border's without a caption: 2 * 5 = 10.
        YSize nonClient;
        YSize window; // ClientToWindowSize of 50 x 40, client border
    };
    // Frame border (2, 3) and client border (4, 5) for "control"; window
    // borders (6, 7); minimal size of "control" 10 x 8, default 30 x 4;
    // caption heights small 14, normal 18 (+3 without a window frame).
    const Case cases[] = {
        {"plain control",
         YControlTypeControl,
         YCaptionTypeNone,
         false,
         {100, 60},
         false,
         {},
         {2, 3, 97, 56},
         {4, 5, 95, 54},
         {6, 2},
         {30, 8},
         {0, 10},
         {58, 50}},
        {"caption sets the top",
         YControlTypeControl,
         YCaptionTypeNormal,
         false,
         {100, 60},
         false,
         {},
         {2, 21, 97, 56},
         {4, 21, 95, 54},
         {6, 2},
         {30, 8},
         {0, 21},
         {58, 66}},
        {"window frame borders",
         YControlTypeControl,
         YCaptionTypeSmall,
         true,
         {100, 60},
         false,
         {},
         {6, 14, 93, 52},
         {6, 14, 93, 52},
         {-2, -6},
         {30, 8},
         {0, 14},
         {62, 61}},
        {"collapsed 0 x 0 uses the size",
         YControlTypeControl,
         YCaptionTypeNone,
         false,
         {100, 60},
         true,
         {0, 0},
         {2, 3, 97, 56},
         {4, 5, 95, 54},
         {6, 2},
         {30, 8},
         {0, 10},
         {58, 50}},
        {"collapsed height only",
         YControlTypeControl,
         YCaptionTypeNone,
         false,
         {100, 60},
         true,
         {0, 20},
         {2, 3, 97, 16},
         {4, 5, 95, 14},
         {6, 2},
         {30, 8},
         {0, 10},
         {58, 50}},
        {"collapsed size ignored when not collapsed",
         YControlTypeControl,
         YCaptionTypeNone,
         false,
         {100, 60},
         false,
         {30, 20},
         {2, 3, 97, 56},
         {4, 5, 95, 54},
         {6, 2},
         {30, 8},
         {0, 10},
         {58, 50}},
        {"type 22 has no sizes",
         22,
         YCaptionTypeNone,
         false,
         {10, 10},
         false,
         {},
         {0, 0, 9, 9},
         {0, 0, 9, 9},
         {0, 0},
         {0, 0},
         {0, 0},
         {50, 40}},
        {"a negative type has no sizes",
         -1,
         YCaptionTypeNone,
         false,
         {10, 10},
         false,
         {},
         {0, 0, 9, 9},
         {0, 0, 9, 9},
         {0, 0},
         {0, 0},
         {0, 0},
         {50, 40}},
    };
    for (const Case& c : cases)
    {
        TestBaseStyle style;
        // Index 0 holds the frame borders and index 1 the client borders. Just the "control" type
        // is filled in, so the cases with type 22 and -1 would show these numbers if a bad type
        // were mapped onto it.
        style.borders[0][YControlTypeControl] = {2, 3};
        style.borders[1][YControlTypeControl] = {4, 5};
        style.m_sizes[YStyleSizeWindowBorderSizeX] = 6;
        style.m_sizes[YStyleSizeWindowBorderSizeY] = 7;
        style.m_minimalControlSizes[YControlTypeControl] = {10, 8};
        style.m_defaultControlSizes[YControlTypeControl] = {30, 4};
        StyledControl control(nullptr, c.type);
        control.SetCaptionType(c.captionType);
        // The flag swaps both borders for the window border sizes and takes the 3 extra pixels off
        // the caption height.
        control.SetWindowFrame(c.windowFrame);
        control.SetSize(c.size);
        control.SetCollapsed(c.collapsed);
        control.SetCollapsedSize(c.collapsedSize);

        YRectangle frame, client;
        style.GetClientRectangle(&control, frame, client);
        EXPECT_EQ(frame, c.frame) << c.what;
        EXPECT_EQ(client, c.client) << c.what;
        YSize got;
        style.GetMinimalControlSize(&control, got.width, got.height);
        EXPECT_EQ(got, c.minimal) << c.what;
        style.GetDefaultControlSize(&control, got.width, got.height);
        EXPECT_EQ(got, c.defaultSize) << c.what;
        style.GetNonClientSize(&control, got.width, got.height);
        EXPECT_EQ(got, c.nonClient) << c.what;
        style.ClientToWindowSize(&control, 50, 40, got.width, got.height, YStyle::ClientBorder);
        EXPECT_EQ(got, c.window) << c.what;
    }
}

TEST(YBaseStyleTest, BordersCaptionsAndHitTests)
{
    TestBaseStyle style;
    style.borders[0][YControlTypeButton] = {2, 3};
    style.borders[1][YControlTypeButton] = {4, 5};
    StyledControl button(nullptr, YControlTypeButton);
    // The flag picks the direction: false is horizontal, true vertical. The frame border counts on
    // both sides, so 10 becomes 10 + 2 * 2 = 14 across and 10 + 2 * 3 = 16 down.
    EXPECT_EQ(style.AddBorder(&button, false, 10), 14);
    EXPECT_EQ(style.AddBorder(&button, true, 10), 16);
    EXPECT_EQ(style.RemoveBorder(&button, false, 10), 6);
    EXPECT_EQ(style.RemoveBorder(&button, true, 10), 4);

    // Without a caption the client border's height is the caption area.
    EXPECT_TRUE(style.IsInCaption(&button, 99, 4));
    // The area is 5 high and starts at row 0, so row 4 is the last one inside.
    EXPECT_FALSE(style.IsInCaption(&button, 0, 5));
    // A caption's height is asked without the window frame's allowance.
    button.SetCaptionType(YCaptionTypeNormal);
    // A normal caption under a window frame would be 18 high, but the hit test still uses 18 + 3 =
    // 21, which makes row 20 the last inside.
    button.SetWindowFrame(true);
    EXPECT_TRUE(style.IsInCaption(&button, 0, 20));
    EXPECT_FALSE(style.IsInCaption(&button, 0, 21));

    // All four edges belong to the visible rectangle: the corners (2, 3) and (9, 7) hit, while one
    // step past the right edge or above the top misses.
    button.SetVisibleRect(YRectangle{2, 3, 9, 7});
    EXPECT_TRUE(style.HitTest(&button, 2, 3));
    EXPECT_TRUE(style.HitTest(&button, 9, 7));
    EXPECT_FALSE(style.HitTest(&button, 10, 7));
    EXPECT_FALSE(style.HitTest(&button, 5, 2));
}

// The search goes from the control up through its parents and stops at the first type whose entry
// is 0 or 1. Other numbers, such as -1 and 7, pass the question on, and if no type decides, the
// flag is cleared.
TEST(YBaseStyleTest, ContentInversionComesFromTheNearestTypeThatDecides)
{
    struct Case
    {
        const char* what;
        int8_t own;
        int8_t parent;
        int8_t grandParent;
        // The starting flag is the opposite of the expected one in every case, so an UpdateControl
        // that left the flag alone would fail them all.
        bool wasSet;
        bool expected;
    };
    const Case cases[] = {
        {"own type inverts", 1, 0, 0, false, true},
        {"own type says no", 0, 1, 1, true, false},
        {"the parent decides", -1, 1, 0, false, true},
        {"the grandparent decides", -1, -1, 1, false, true},
        {"nobody decides: cleared", -1, -1, -1, true, false},
        {"other values pass on", 7, -1, 1, false, true},
    };
    for (const Case& c : cases)
    {
        TestBaseStyle style;
        // The entries are looked up by control type, so the three levels need three different
        // types to be set apart.
        style.m_contentRendering[YControlTypeWindow].invert = c.grandParent;
        style.m_contentRendering[YControlTypePanel].invert = c.parent;
        style.m_contentRendering[YControlTypeButton].invert = c.own;
        // Parents are declared before their children, so the children are destroyed first.
        StyledControl window(nullptr, YControlTypeWindow);
        StyledControl panel(&window, YControlTypePanel);
        StyledControl button(&panel, YControlTypeButton);
        button.SetContentInverted(c.wasSet);
        style.UpdateControl(&button);
        EXPECT_EQ(button.IsContentInverted(), c.expected) << c.what;
    }
}

// Rounding down would turn -10.5 into -11, and the negative case expects -10. The last case gives
// 8000000000, which doesn't fit in 32 bits and is held at the largest value.
TEST(YBaseStyleTest, ScalingTruncatesTowardZero)
{
    struct Case
    {
        double factor;
        int32_t value;
        int32_t expected;
    };
    const Case cases[] = {
        {1.5, 7, 10}, {1.5, -7, -10}, {0.5, 3, 1}, {1.0, 123, 123}, {4.0, 2000000000, INT32_MAX},
    };
    for (const Case& c : cases)
    {
        TestBaseStyle style;
        style.m_resizeX = c.factor;
        style.m_resizeY = c.factor;
        EXPECT_EQ(style.ScaleX(c.value), c.expected) << c.factor << " x " << c.value;
        EXPECT_EQ(style.ScaleY(c.value), c.expected) << c.factor << " x " << c.value;
    }
}

// Numbers just below and just past each table are tried, because these are the ones a wrong bound
// would let through. Pictures fall back to the neutral bitmap, fonts to the normal font, cursors
// to the arrow, colours to the text colour, sizes to 0 and the shadow alpha to 255.
TEST(YBaseStyleTest, NumbersOutsideTheirRangeGetTheNeutralAnswer)
{
    TestBaseStyle style;
    style.m_colors[YStdColorText] = RGBA(1, 2, 3, 200);
    style.m_stateAlphas[YBaseStyle::DisabledAlpha] = 0.5f;
    style.m_sizes[YStyleSizeWindowBorderSizeY] = 9;
    style.m_contentRendering[YControlTypeMenuBar].textShadowAlpha = 77;
    StyledControl control;

    // Addresses are compared, so a copy with the same pixels wouldn't pass.
    for (int32_t id : {-1, YStdIconCount, 1000})
        EXPECT_EQ(style.GetIcon(id, nullptr, 0), &style.m_neutralBitmap) << id;
    for (int32_t id : {-1, YStdBitmapCount})
        EXPECT_EQ(style.GetBitmap(id, nullptr, 0), &style.m_neutralBitmap) << id;
    EXPECT_EQ(style.m_neutralBitmap.GetWidth(), 1);
    EXPECT_EQ(style.m_neutralBitmap.GetHeight(), 1);
    EXPECT_EQ(style.m_neutralBitmap.GetPixels()[0].alpha, 0);
    EXPECT_EQ(style.GetIcon(YStdIconPhone, nullptr, 0), &style.m_icons[YStdIconPhone]);
    EXPECT_EQ(style.GetBitmap(YStdBitmapExclamation, nullptr, 0),
              &style.m_bitmaps[YStdBitmapExclamation]);

    for (int32_t id : {-1, YStdFontCount})
        EXPECT_EQ(style.GetFont(id, nullptr, 0), &style.m_fonts[YStdFontNormal]) << id;
    EXPECT_EQ(style.GetFont(YStdFontLarge4, nullptr, 0), &style.m_fonts[YStdFontLarge4]);
    for (int32_t id : {-1, YStdCursorCount})
        EXPECT_EQ(style.GetCursor(id), &style.m_cursors[YStdCursorArrow]) << id;
    EXPECT_EQ(style.GetCursor(YStdCursorHollow), &style.m_cursors[YStdCursorHollow]);

    // The fallback is treated like any text colour: state 0 is disabled, so alpha 200 * 0.5 gives
    // 100.
    for (int32_t id : {-1, YStdColorCount})
        EXPECT_TRUE(SameColor(style.GetColor(id, &control, 0), RGBA(1, 2, 3, 100))) << id;
    for (int32_t id : {-1, YStyleSizeCount})
    {
        EXPECT_EQ(style.GetSize(id), 0) << id;
        // The cast reaches the size query of the content interface, which has to give the same
        // answer as the style's own.
        EXPECT_EQ(static_cast<const YContentStyle&>(style).GetSize(id), 0) << id;
    }
    EXPECT_EQ(style.GetSize(YStyleSizeWindowBorderSizeY), 9);

    const YContentStyle& content = style;
    // Through the content interface a bad number gives null for icons and bitmaps, not the neutral
    // bitmap, but a bad font number still gives the normal font.
    EXPECT_EQ(content.GetStdIcon(YStdIconCount), nullptr);
    EXPECT_EQ(content.GetStdBitmap(-1), nullptr);
    EXPECT_EQ(&content.GetFont(-1), &style.m_fonts[YStdFontNormal]);
    // An unusual size, 5 x 3, shows that the returned picture is this very entry.
    style.m_icons[YStdIconEye].Create(YSize{5, 3});
    ASSERT_NE(content.GetStdIcon(YStdIconEye), nullptr);
    EXPECT_EQ(content.GetStdIcon(YStdIconEye)->GetWidth(), 5);
    EXPECT_EQ(content.GetStdIcon(YStdIconEye)->GetHeight(), 3);

    control.SetControlType(YControlTypeMenuBar);
    EXPECT_EQ(style.GetTextShadowAlpha(&control), 77);
    // The count is the first number past the last type, so it must be answered like a missing
    // control.
    control.SetControlType(YControlTypeCount);
    EXPECT_EQ(style.GetTextShadowAlpha(&control), 255);
    EXPECT_EQ(style.GetTextShadowAlpha(nullptr), 255);
}

} // namespace
