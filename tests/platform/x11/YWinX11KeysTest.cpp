/*
 * Checks, from tables and without opening a display, the lookups that turn X keysyms into virtual
 * keys and characters, and the one that cuts a window shape into runs. Each case is a plain call
 * with a value expected back, and the key tables add the keysym in hexadecimal to a failure. A
 * result of 0 means that there is no virtual key or no character.
 */
#include <X11/keysym.h>

#include <gtest/gtest.h>

#include "platform/YWinConstants.h"
#include "platform/x11/YWinX11Keys.h"
#include "platform/x11/YWinX11Shape.h"

using namespace ywin;

TEST(YWinX11KeysTest, KeysymsNameTheirVirtualKeys)
{
    struct Case
    {
        unsigned long keysym;
        uint32_t virtualKey;
    };
    // Several keysyms may share one virtual key: left and right modifiers, Meta and Alt, Return
    // and the keypad's Enter. Keypad digits have keys of their own, while the keypad's Home or
    // Insert is the same as the ordinary key.
    const Case cases[] = {
        {XK_BackSpace, VK_BACK},   {XK_Tab, VK_TAB},           {XK_ISO_Left_Tab, VK_TAB},
        {XK_Return, VK_RETURN},    {XK_KP_Enter, VK_RETURN},   {XK_Shift_L, VK_SHIFT},
        {XK_Shift_R, VK_SHIFT},    {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
        {XK_Alt_L, VK_MENU},       {XK_Alt_R, VK_MENU},        {XK_Meta_L, VK_MENU},
        {XK_Pause, VK_PAUSE},      {XK_Caps_Lock, VK_CAPITAL}, {XK_Escape, VK_ESCAPE},
        {XK_space, VK_SPACE},      {XK_Prior, VK_PRIOR},       {XK_Next, VK_NEXT},
        {XK_End, VK_END},          {XK_Home, VK_HOME},         {XK_Left, VK_LEFT},
        {XK_Up, VK_UP},            {XK_Right, VK_RIGHT},       {XK_Down, VK_DOWN},
        {XK_Insert, VK_INSERT},    {XK_Delete, VK_DELETE},     {XK_Help, VK_HELP},
        {XK_0, '0'},               {XK_9, '9'},                {XK_a, 'A'},
        {XK_z, 'Z'},               {XK_A, 'A'},                {XK_Z, 'Z'},
        {XK_KP_0, VK_NUMPAD0},     {XK_KP_9, VK_NUMPAD0 + 9},  {XK_KP_Multiply, VK_MULTIPLY},
        {XK_KP_Add, VK_ADD},       {XK_KP_Separator, VK_SEPARATOR},
        {XK_KP_Subtract, VK_SUBTRACT},                         {XK_KP_Decimal, VK_DECIMAL},
        {XK_KP_Divide, VK_DIVIDE}, {XK_KP_Home, VK_HOME},      {XK_KP_Left, VK_LEFT},
        {XK_KP_Down, VK_DOWN},     {XK_KP_Prior, VK_PRIOR},    {XK_KP_Next, VK_NEXT},
        {XK_KP_End, VK_END},       {XK_KP_Insert, VK_INSERT},  {XK_KP_Delete, VK_DELETE},
        {XK_F1, VK_F1},            {XK_F12, VK_F1 + 11},       {XK_F24, VK_F24},
        {XK_Num_Lock, VK_NUMLOCK}, {XK_Scroll_Lock, VK_SCROLL},
        // Keys without a code of the layer.
        {XK_F25, 0},               {XK_eacute, 0},             {XK_exclam, 0},
        {XK_KP_Begin, 0},          {XK_Super_L, 0},            {0, 0},
    };
    for (const Case& test : cases)
        EXPECT_EQ(VirtualKeyFromKeysym(test.keysym), test.virtualKey) << std::hex << test.keysym;
}

TEST(YWinX11KeysTest, TheKeypadFollowsNumLockAndOtherKeysTheirUnshiftedSymbol)
{
    struct Case
    {
        unsigned long unshifted;
        unsigned long shifted;
        uint32_t virtualKey;
    };
    // Keypad keys go by the second keysym, so KP_Insert with KP_0 is numpad 0. The others go by
    // the first: Shift+1 gives XK_exclam, which alone has no virtual key, yet the key must still
    // be '1'.
    const Case cases[] = {
        {XK_KP_Insert, XK_KP_0, VK_NUMPAD0}, // Num Lock on
        {XK_KP_Insert, XK_KP_Insert, VK_INSERT},
        {XK_KP_Delete, XK_KP_Decimal, VK_DECIMAL},
        {XK_1, XK_exclam, '1'}, // Shift+1
        {XK_a, XK_A, 'A'},
        {XK_Tab, XK_ISO_Left_Tab, VK_TAB},
    };
    for (const Case& test : cases)
        EXPECT_EQ(VirtualKeyFromKeysyms(test.unshifted, test.shifted), test.virtualKey)
            << std::hex << test.unshifted << " " << test.shifted;
}

TEST(YWinX11KeysTest, KeysymsCarryLatin1AndUnicodeCharacters)
{
    struct Case
    {
        unsigned long keysym;
        char32_t character;
    };
    // Latin-1 keysyms equal their character. Others carry the code point above 0x01000000, as
    // 0x010020AC does for U+20AC. The last case is one past U+10FFFF, the end of Unicode, and
    // gives 0.
    const Case cases[] = {
        {XK_a, U'a'},          {XK_asciitilde, U'~'}, {XK_eacute, U'\u00E9'},
        {XK_ydiaeresis, U'\u00FF'}, {0x010020AC, U'\u20AC'}, {0x0101F600, U'\U0001F600'},
        {XK_Return, 0},        {XK_F1, 0},            {0x0110FFFF + 1, 0},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CharacterFromKeysym(test.keysym), test.character) << std::hex << test.keysym;
}

TEST(YWinX11ShapeTest, ShapesBecomeRunsOfTheirRows)
{
    // 5 x 3: a run at each edge, a whole row, an empty row.
    Shape shape;
    shape.width = 5;
    shape.height = 3;
    shape.inside = {1, 1, 0, 0, 1, //
                    0, 0, 0, 0, 0, //
                    1, 1, 1, 1, 1};
    // A run is its row, first column and length: the lone pixel at the end of row 0 is {0, 4, 1}.
    // Row 1 has none, and a run stops at the end of its row.
    const std::vector<ShapeRun> expected = {{0, 0, 2}, {0, 4, 1}, {2, 0, 5}};
    EXPECT_EQ(ShapeRuns(shape), expected);
    // All 5 * 3 = 15 pixels outside: no runs, rather than empty ones.
    shape.inside.assign(15, 0);
    EXPECT_TRUE(ShapeRuns(shape).empty());
}
