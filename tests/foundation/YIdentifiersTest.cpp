/*
 * Checks that names and numbers convert both ways: a name's place in its YNameTable is its value,
 * and the matching parser must turn the name back into that value, whatever the case of its
 * letters. One table of cases drives this for the whole set of name lists, and further tests fix
 * what empty, unknown and accented texts give. The rest looks at the hash table type
 * YIdentifierTable slot by slot, at the properties and texts tied to filter types and channel
 * modes, and at parsing from several threads at once.
 */
#include "foundation/YIdentifiers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/YEnumNames.h"
#include "foundation/YException.h"
#include "foundation/YIdentifierTable.h"
#include "foundation/YStringConversion.h"
#include "tests/foundation/ConcurrencySupport.h"
#include "tests/foundation/TestStrings.h"

namespace
{
// One name list with its parser. The first and last names pin both ends of the list, so an entry
// added or lost shows up even when names and parser still agree with each other.
struct TableCase
{
    const char* what;
    // A reference, so the row does not copy the list. Binding it reads nothing, and s_tables can
    // therefore be set up before the lists in other source files are.
    const YNameTable& names;
    // Can be smaller than names.count. The window types end in "DirectSound", which the parser
    // answers with 0, so that name lies beyond the 9 checked here.
    int32_t parsed; // how many of the names the parser knows
    std::function<int32_t(const YString&)> parse;
    const char* first;
    const char* last;
};

// A text with every other letter's case swapped.
YString MixedCase(const YString& text)
{
    std::u16string chars = Chars(text);
    // Steps over characters, not letters, so blanks and digits use up a turn: "Peak" becomes
    // "peAk" and "LP 6" becomes "lP 6".
    for (size_t i = 0; i < chars.size(); i += 2)
    {
        char16_t& c = chars[i];
        // Upper and lower case are 32 apart in ASCII; characters outside the two ranges stay as
        // they are.
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
        else if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    }
    return Heap(chars);
}

// A row has to change along with its list: a new name alters the number, and one added at an end
// alters first or last as well.
const TableCase s_tables[] = {
    {"filter type", YFilterTypeNames, 11, YParseFilterType, "Peak", "AllPass6"},
    {"low-pass type", YLowPassTypeNames, 11, YParseLowPassType, "LP 6", "LP 120"},
    {"high-pass type", YHighPassTypeNames, 11, YParseHighPassType, "HP 6", "HP 120"},
    {"language", YLanguageNames, 142, YParseLanguage, "Default", "Nynorsk"},
    {"country", YCountryNames, 241, YParseCountry, "Default", "Zimbabwe"},
    {"thread priority", YThreadPriorityNames, 7, YParseThreadPriority, "Idle", "Critical"},
    {"editor mode", YEditorModeNames, 3, YParseEditorMode, "Sliders", "Buttons"},
    {"envelope point", YEnvelopePointTypeNames, 12, YParseEnvelopePointType, "Mode 1", "Sines"},
    {"envelope smoothing", YEnvelopeSmoothingTypeNames, 2, YParseEnvelopeSmoothingType, "Mode 1",
     "Mode 2"},
    {"horizontal layout", YHorizontalObjectLayoutNames, 3, YParseHorizontalObjectLayout, "Left",
     "Right"},
    {"vertical layout", YVerticalObjectLayoutNames, 3, YParseVerticalObjectLayout, "Top", "Bottom"},
    {"bitmap fill", YBitmapFillNames, 4, YParseBitmapFill, "Stretch", "Pattern"},
    {"colour operation", YColorOpNames, 17, YParseColorOp, "None", "AddAndOverflow"},
    {"window type", YSignalWindowTypeNames, 9, YParseSignalWindowType, "Rectangular",
     "DirectSound"},
    {"generator mode", YSignalGeneratorModeNames, 2, YParseSignalGeneratorMode, "Normal",
     "Harmonics"},
    {"control type", YControlTypeNames, 22, YParseControlType, "empty", "menubar"},
    {"caption type", YCaptionTypeNames, 4, YParseCaptionType, "none", "large"},
    {"alignment", YAlignmentNames, 11, YParseAlignment, "center,center", "right,bottom"},
    {"modal value", YModalValueNames, 5, YParseModalValue, "none", "no"},
    {"check box state", YCheckBoxStateNames, 3, YParseCheckBoxState, "off", "grayed"},
    {"style size", YStyleSizeNames, 27, YParseStyleSize, "deflayoutspace", "windowbordersizey"},
    {"cursor", YStdCursorNames, 14, YParseStdCursor, "arrow", "hollow"},
    {"font", YStdFontNames, 8, YParseStdFont, "normal", "large4"},
    {"icon", YStdIconNames, 53, YParseStdIcon, "left", "phone"},
    {"bitmap", YStdBitmapNames, 5, YParseStdBitmap, "yes", "exclamation"},
    {"colour", YStdColorNames, 8, YParseStdColor, "text", "blue"},
    {"channel mode", YChannelModeNames, 8, YParseChannelMode, "Left + Right", "Surround"},
    {"range mode", YRangeModeNames, 5, YParseRangeMode, "Up and down", "Interval"},
    {"note controller mode", YNoteControllerModeNames, 6, YParseNoteControllerMode, "Linear",
     "Switch (all octaves)"},
    {"multiparameter mode", YMultiParameterModeNames, 4, YParseMultiParameterMode, "Normal",
     "Banks"},
    {"multiparameter value mode", YMultiParameterValueModeNames, 2, YParseMultiParameterValueMode,
     "Percents", "By first parameter"},
    {"analyzer channel mode", YSpectralAnalyzerChannelModeNames, 4,
     YParseSpectralAnalyzerChannelMode, "Left", "Left and right"},
};
} // namespace

TEST(YIdentifiers, EveryNameParsesBackToItsValueInAnyCase)
{
    for (const TableCase& t : s_tables)
    {
        EXPECT_EQ(t.names.Text(0), YString::FromAnsi(t.first)) << t.what;
        EXPECT_EQ(t.names.Text(t.names.count - 1), YString::FromAnsi(t.last)) << t.what;
        // count is the first index past the end. Text answers it, and -1 below, with an empty
        // string, so callers may pass a number they have not checked.
        EXPECT_EQ(t.names.Text(t.names.count), "") << t.what << ": outside the table";
        EXPECT_EQ(t.names.Text(-1), "") << t.what;
        // Holds the names in lower case. Two names that differ in case alone would be one name to
        // the parser, which could then return just one of their values.
        std::set<std::u16string> distinct;
        for (int32_t value = 0; value < t.parsed; ++value)
        {
            // The name goes through the parser as stored, in capitals and with mixed case; each
            // form must give the index it came from.
            YString name = t.names.Text(value);
            distinct.insert(Chars(YStringConversion::ToLower(name)));
            EXPECT_EQ(t.parse(name), value) << t.what << " " << Ascii(name);
            EXPECT_EQ(t.parse(YStringConversion::ToUpper(name)), value) << t.what;
            EXPECT_EQ(t.parse(MixedCase(name)), value) << t.what;
        }
        EXPECT_EQ(static_cast<int32_t>(distinct.size()), t.parsed) << t.what << ": names repeat";
    }
}

TEST(YIdentifiers, EmptyAndUnknownTexts)
{
    struct Case
    {
        std::function<int32_t(const YString&)> parse;
        const char* text;
        int32_t value;
    };
    // The answer for a text that is no name depends on the parser: 0 for icons, 2 for the
    // analyzer's channel mode. An empty text gives 1 for colour operations. As 0 is also the value
    // of a real name, such as "Up and down", a caller cannot tell the two apart. Names must match
    // whole: "sav", "savex" and "Zimbabwe " with its blank are unknown.
    const Case cases[] = {
        {YParseColorOp, "", 1},
        {YParseColorOp, "copy", 3},
        {YParseAlignment, "LEFT,TOP", 5},
        {YParseAlignment, "yyy", 3},
        {YParseStdIcon, "Save", 23},
        {YParseStdIcon, "savex", 0},
        {YParseStdIcon, "sav", 0},
        {YParseStdIcon, "", 0},
        {YParseFilterType, "AllPass", 9},
        {YParseFilterType, "allpass6", 10},
        {YParseFilterType, "Notch", 8},
        {YParseFilterType, "Bell", 0},
        {YParseChannelMode, "Mid", 0},
        {YParseChannelMode, "Mono", 3},
        {YParseSignalWindowType, "DirectSound", 0},
        {YParseLanguage, "French", 37},
        {YParseCountry, "Zimbabwe", 240},
        {YParseBitmapFill, "", 0},
        {YParseCountry, "Zimbabwe ", 0},
        // The analyzer reads the mixed channel when the name is unknown.
        {YParseSpectralAnalyzerChannelMode, "LEFT AND RIGHT", 3},
        {YParseSpectralAnalyzerChannelMode, "Lef", 2},
        {YParseSpectralAnalyzerChannelMode, "Left and right ", 2},
        {YParseSpectralAnalyzerChannelMode, "", 2},
        {YParseRangeMode, "up only", 2},
        {YParseRangeMode, "Up", 0},
        {YParseNoteControllerMode, "on/off (ALL octaves)", 3},
        {YParseMultiParameterValueMode, "by first", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.parse(YString::FromAnsi(c.text)), c.value) << c.text;
}

TEST(YIdentifiers, ThreeParsersRefuseUnknownNames)
{
    // The message quotes the text as it was given. An empty text does not throw here: the cases
    // above expect 1 from this parser and 0 from YParseBitmapFill.
    EXPECT_EQ(MessageOf([] { YParseColorOp("copyx"); }),
              u"Invalid YColorOp identifier to parse (copyx).");
    EXPECT_EQ(MessageOf([] { YParseBitmapFill("Tile"); }),
              u"Invalid YBitmapFill identifier to parse (Tile).");
    // The horizontal part comes first in these names, so "left,top" is known and "top,left" is
    // not.
    EXPECT_EQ(MessageOf([] { YParseAlignment("top,left"); }),
              u"Invalid YAlignment identifier to parse (top,left).");
}

TEST(YIdentifiers, AccentedSixteenBitTextsFindThePlainNames)
{
    // The accented capital counts as a plain A, and case is ignored as well, so this finds "Save".
    EXPECT_EQ(YParseStdIcon(Heap(u"S\x00C0VE")), 23);
    EXPECT_EQ(YParseCountry(Heap(u"R\x00C9UNION")), 176);
    EXPECT_EQ(YParseLanguage(Heap(u"Volap\x00FCk")), 133);
    // The literal is split after the accented letter because a hexadecimal escape takes in as many
    // hex digits as follow, and the A of "And" would be one of them. The D of "DIT" below needs
    // the same split.
    EXPECT_EQ(YParseCountry(Heap(u"S\x00C3oTom\x00E9"
                                 u"AndPr\x00CDncipe")),
              185);
    EXPECT_EQ(YParseControlType(Heap(u"\x00C9"
                                     u"DIT")),
              14);
}

TEST(YIdentifierTable, BuildChoosesThePrefixAndPlacesTheNames)
{
    // Five names whose two-letter prefixes spread best for their cost.
    const char* const names[5] = {"Up and down", "Full range", "Up only", "Down only", "Interval"};
    YIdentifierTable<5> table(names);
    EXPECT_EQ(table.GetPrefixLength(), 2);
    // Taking the two-letter hash modulo 5 fits these slots: "up" gives 232 and "in" 152, both slot
    // 2, "fu" gives 833, slot 3, and "do" 879, slot 4. "Up and down" sits in slot 2, while "Up
    // only" and "Interval", which collide with it, fill the free slots 0 and 1.
    const int32_t slotNames[5] = {2, 4, 0, 1, 3};
    // A link is the next slot of a chain, and 5, one past the last slot, ends it. Slot 2 leads to
    // 1 and then to 0, which joins the three names that collide.
    const int32_t slotLinks[5] = {5, 0, 1, 5, 5};
    for (int32_t s = 0; s < 5; ++s)
    {
        EXPECT_EQ(table.GetSlotName(s), slotNames[s]) << s;
        EXPECT_EQ(table.GetSlotLink(s), slotLinks[s]) << s;
    }
    // Find returns the name's index in the array given to the constructor, not its slot: "Up only"
    // is in slot 0 and has index 2.
    EXPECT_EQ(table.Find("up only"), 2);
    EXPECT_EQ(table.Find("UP AND DOWN"), 0);
    EXPECT_EQ(table.Find("Up"), -1) << "a prefix alone is no name";
    EXPECT_EQ(table.Find("Interval "), -1);

    // A table whose names share their whole prefix: every chain still reaches them.
    const char* const same[4] = {"name", "Name", "nAme", "other"};
    YIdentifierTable<4> repeated(same);
    // Three of the names are equal once case is ignored, and the first of them wins.
    EXPECT_EQ(repeated.Find("NAME"), 0);
    EXPECT_EQ(repeated.Find("Other"), 3);

    const char* const empty[1] = {""};
    // An empty name offers no characters to hash, yet the table must still build, with the
    // shortest prefix length of 1.
    YIdentifierTable<1> blank(empty);
    EXPECT_EQ(blank.GetPrefixLength(), 1);
}

TEST(YIdentifierTable, HashFoldsCaseAndAccentsOfTheFirstCharacters)
{
    // h = 1 ^ ('a' * 5) ^ ('b' * 6) over two characters.
    EXPECT_EQ(YIdentifierHash("abc", 2), 1u ^ (97u * 5) ^ (98u * 6));
    // The third letter is outside the prefix and case is folded, so both sides come to 936.
    EXPECT_EQ(YIdentifierHash("ABC", 2), YIdentifierHash("abz", 2));
    // A prefix longer than the text is allowed: the hash stops where the text does. The literal is
    // split because b would count as a digit of the escape.
    EXPECT_EQ(YIdentifierHash(Heap(u"\x00C1"
                                   "b"),
                              5),
              YIdentifierHash("ab", 5));
    // With no characters to mix in, the starting value 1 is left.
    EXPECT_EQ(YIdentifierHash("", 3), 1u);
    // Bytes from 0x80 count as negative: a literal 0xE9 is -23.
    EXPECT_EQ(YIdentifierHash(YString::FromLiteral("\xE9"), 1),
              1u ^ static_cast<uint32_t>(-23 * 5));
}

TEST(YFilterTypes, PropertiesAndButtonRows)
{
    // The shelves and the peak set a gain; the pass and all-pass filters have an order; the
    // first-order filters have no Q; the type buttons go in rows Peak | LowShelf HighShelf |
    // LowPass HighPass | LowPass6 HighPass6 | BandPass Notch | AllPass AllPass6. No type's
    // gain is shown in percent.
    const std::set<std::string> withGain = {"Peak", "LowShelf", "HighShelf"};
    // The sets hold names and not numbers, so the expectations can be read without knowing the
    // order of the enumeration.
    const std::set<std::string> withOrder = {"LowPass",   "HighPass", "LowPass6",
                                             "HighPass6", "AllPass",  "AllPass6"};
    const std::set<std::string> withQ = {"Peak",     "LowShelf", "HighShelf", "LowPass",
                                         "HighPass", "BandPass", "Notch",     "AllPass"};
    const std::set<std::string> rowStarts = {"Peak",     "LowShelf", "LowPass",
                                             "LowPass6", "BandPass", "AllPass"};
    for (int32_t type = 0; type < 11; ++type)
    {
        // The name is looked up from the number, which ties each property to the type that carries
        // that name.
        const std::string name = Ascii(YGetEnumText<FilterType::FilterType>(type));
        // count gives 1 or 0 for a set, so a type missing from the set must answer false; a
        // property granted to too many types fails as well.
        EXPECT_EQ(YFilterTypeHasGain(type), withGain.count(name) == 1) << name;
        EXPECT_EQ(YFilterTypeHasOrder(type), withOrder.count(name) == 1) << name;
        EXPECT_EQ(YFilterTypeHasQ(type), withQ.count(name) == 1) << name;
        EXPECT_EQ(YFilterTypeStartsButtonRow(type), rowStarts.count(name) == 1) << name;
        EXPECT_FALSE(YFilterTypeGainIsPercent(type)) << name;
    }
    // The numbers just outside 0 to 10, and one far beyond, have none of the properties. The
    // property functions can thus be asked about an unchecked value.
    for (int32_t outside : {-1, 11, 1000})
        EXPECT_FALSE(YFilterTypeHasGain(outside) || YFilterTypeHasOrder(outside) ||
                     YFilterTypeHasQ(outside) || YFilterTypeStartsButtonRow(outside) ||
                     YFilterTypeGainIsPercent(outside));
    EXPECT_EQ(YGetEnumText<FilterType::FilterType>(11), "");
}

TEST(YFilterTypes, EveryTypeRestoresAsItself)
{
    // Both all-pass types have names of their own; "AllPass", which older
    // settings hold for either, reads as the second-order one.
    for (int32_t type = 0; type < 11; ++type)
        EXPECT_EQ(YParseFilterType(YGetEnumText<FilterType::FilterType>(type)), type) << type;
    // One of these names begins with the other, so a parser that compared just the shorter length
    // would confuse 9 and 10.
    EXPECT_EQ(YGetEnumText<FilterType::FilterType>(9), "AllPass");
    EXPECT_EQ(YGetEnumText<FilterType::FilterType>(10), "AllPass6");
    EXPECT_EQ(YParseFilterType("ALLPASS"), 9);
}

TEST(YIdentifiers, ThreadsRacingForTheFirstParseAllFindTheirNames)
{
    // Hosts restore several instances at once: the first parse of a table may
    // come from many threads together, and every one must see the whole table.
    constexpr int ThreadCount = 8;
    // A starting gate: each thread adds itself, then waits until the count is 8. Without it, the
    // first thread could be done before the last one starts.
    std::atomic<int> ready{0};
    // The threads count mistakes here, and the single check comes after they have been joined.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < ThreadCount; ++t)
    {
        // t is captured by value because the loop changes it while the thread runs. The counters
        // are captured by reference and outlive the threads, which are joined below.
        threads.emplace_back(
            [&, t]
            {
                ready.fetch_add(1);
                while (ready.load() < ThreadCount)
                {
                }
                for (int32_t i = 0; i < YCountryNames.count; ++i)
                {
                    // Each thread starts 31 names after the one before, thread 0 at 0 and thread 7
                    // at 217, and wraps round to cover the whole list. At a given step they
                    // therefore look for different names.
                    int32_t value = (i + t * 31) % YCountryNames.count;
                    if (YParseCountry(YCountryNames.Text(value)) != value)
                        wrong.fetch_add(1);
                }
            });
    }
    // Joining is required before the vector goes away, since destroying a thread that is still
    // joinable ends the program.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(YChannelModes, TextsOfEveryMode)
{
    // A mode has separate texts for separate uses: this one is the name in the list, and the next
    // two are for display. They are not interchangeable, as "Mid" is no name to YParseChannelMode,
    // which answers 0 in the cases above.
    EXPECT_EQ(YGetChannelModeText(5), "Mono + Stereo");
    EXPECT_EQ(YGetChannelModeDisplayName(5), "Mid + Side");
    EXPECT_EQ(YGetChannelModeShortName(5), "M+S");
    EXPECT_EQ(YGetChannelModeShortName(7), "7.1");
    // Help texts carry markup, with the display name in bold ahead of the description.
    EXPECT_EQ(YGetChannelModeHelpText(4), "<p><b>Side</b><p>Processes stereo content.");
    EXPECT_EQ(YGetChannelModeHelpText(0),
              "<p><b>Left + Right</b><p>Default setting for stereo (or mono) processing.");
    for (int32_t mode = 0; mode < 8; ++mode)
    {
        EXPECT_FALSE(YGetChannelModeDisplayName(mode).IsEmpty());
        EXPECT_FALSE(YGetChannelModeShortName(mode).IsEmpty());
        EXPECT_FALSE(YGetChannelModeDescription(mode).IsEmpty());
    }
    // 8 is one past the last mode and gives an empty text, which the loop above rules out for
    // modes 0 to 7.
    EXPECT_EQ(YGetChannelModeDisplayName(8), "");
}
