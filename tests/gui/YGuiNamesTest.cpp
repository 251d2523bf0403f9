/*
 * Checks the parsers that turn GUI names into enumeration values. Two tables of expectations feed
 * shared helpers that test whole name lists, while the remaining tests pin down single texts:
 * empty, unknown, differently cased and accented ones.
 */
#include <gtest/gtest.h>

#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/drawing/YCompositeDrawing.h"
#include "foundation/YColorOp.h"
#include "gui/stml/YSTMLObject.h"
#include "tests/foundation/ConcurrencySupport.h"
#include "tests/foundation/NameTableCases.h"
#include "tests/foundation/TestStrings.h"

namespace
{
// Each row gives a label, the name table, its number of names, the parser, and the first and last
// names. Adding a name to an enumeration means raising the count here, and changing the last name
// if it goes at the end.
const NameTableCase s_tables[] = {
    {"horizontal layout", YHorizontalObjectLayoutNames, 3, YParseHorizontalObjectLayout, "Left",
     "Right"},
    {"vertical layout", YVerticalObjectLayoutNames, 3, YParseVerticalObjectLayout, "Top", "Bottom"},
    {"bitmap fill", YBitmapFillNames, 4, YParseBitmapFill, "Stretch", "Pattern"},
    {"colour operation", YColorOpNames, 17, YParseColorOp, "None", "AddAndOverflow"},
    {"control type", YControlTypeNames, 22, YParseControlType, "empty", "menubar"},
    {"caption type", YCaptionTypeNames, 4, YParseCaptionType, "none", "large"},
    {"modal value", YModalValueNames, 5, YParseModalValue, "none", "no"},
    {"check box state", YCheckBoxStateNames, 3, YParseCheckBoxState, "off", "grayed"},
    {"style size", YStyleSizeNames, 27, YParseStyleSize, "deflayoutspace", "windowbordersizey"},
    {"cursor", YStdCursorNames, 14, YParseStdCursor, "arrow", "hollow"},
    {"font", YStdFontNames, 8, YParseStdFont, "normal", "large4"},
    {"icon", YStdIconNames, 53, YParseStdIcon, "left", "phone"},
    {"bitmap", YStdBitmapNames, 5, YParseStdBitmap, "yes", "exclamation"},
    {"colour", YStdColorNames, 8, YParseStdColor, "text", "blue"},
};

// The counts and last names repeat those in the table above, so both rows must change together.
// Bitmap fill, colour operation and style size appear only above.
const EnumCase s_enums[] = {
    EnumRow<YStdIcon>("icon", 53, "phone"),
    EnumRow<YStdBitmap>("bitmap", 5, "exclamation"),
    EnumRow<YStdCursor>("cursor", 14, "hollow"),
    EnumRow<YStdFont>("font", 8, "large4"),
    EnumRow<YStdColor>("colour", 8, "blue"),
    EnumRow<YHorizontalObjectLayout>("horizontal layout", 3, "Right"),
    EnumRow<YVerticalObjectLayout>("vertical layout", 3, "Bottom"),
    EnumRow<YControlType>("control type", 22, "menubar"),
    EnumRow<YCaptionType>("caption type", 4, "large"),
    EnumRow<YModalValue>("modal value", 5, "no"),
    EnumRow<YCheckBoxState>("check box state", 3, "grayed"),
};
} // namespace

TEST(YGuiNames, EveryNameParsesBackToItsValueInAnyCase)
{
    ExpectEveryNameParsesBackInAnyCase(s_tables);
}

TEST(YGuiNames, EveryEnumerationHasItsMembersAndReadsItsNamesBack)
{
    ExpectEveryEnumerationReadsItsNamesBack(s_enums);
}

TEST(YGuiNames, EmptyAndUnknownTexts)
{
    // Matching takes the whole text: "Save" gives 23, while "sav" and "savex" give 0. Empty text
    // is not an error, and its result depends on the parser: 1 for the colour operation, 0 for the
    // others here.
    const ParseCase cases[] = {
        {YParseColorOp, "", 1},      {YParseColorOp, "copy", 3}, {YParseStdIcon, "Save", 23},
        {YParseStdIcon, "savex", 0}, {YParseStdIcon, "sav", 0},  {YParseStdIcon, "", 0},
        {YParseBitmapFill, "", 0},
    };
    ExpectParses(cases);
}

TEST(YGuiNames, TwoParsersRefuseUnknownNames)
{
    // These two throw where the icon parser returns 0, and the message quotes the refused text in
    // parentheses.
    EXPECT_EQ(MessageOf([] { YParseColorOp("copyx"); }),
              u"Invalid YColorOp identifier to parse (copyx).");
    EXPECT_EQ(MessageOf([] { YParseBitmapFill("Tile"); }),
              u"Invalid YBitmapFill identifier to parse (Tile).");
}

TEST(YGuiNames, AccentedSixteenBitTextsFindThePlainNames)
{
    // The accent is ignored along with the case, so this gives the same 23 as "Save".
    EXPECT_EQ(YParseStdIcon(Heap(u"S\x00C0VE")), 23);
    // The literal is split because D is a hexadecimal digit: written in one piece, the escape
    // would go on and swallow it.
    EXPECT_EQ(YParseControlType(Heap(u"\x00C9"
                                     u"DIT")),
              14);
}
