/*
 * Checks what the markup parser builds, not what is drawn. Markup goes through Parsed or SetText
 * into a YSTML document, and DumpItems turns its item tree into one line of text to compare with a
 * hand-written one. Single elements come first, then a parsing error, repeated parsing, tag-set
 * replay and nesting bounds. RowDepth measures nesting on the tree itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/stml/STMLTestSupport.h"

namespace
{
std::string Repeat(const std::string& piece, int32_t times)
{
    std::string text;
    for (int32_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

std::string DumpOf(const std::string& markup)
{
    return DumpItems(*Parsed(markup.c_str()));
}

// Expected trees are written from the element rules: fonts 1 "bold", 2
// "italic", 5 "large2"; colour 5 "red"; icons 29 "ok", 44 to 46 the bullets;
// size 19 "MaxStdIconSizeX".
TEST(YSTMLMarkup, TextsBuildTheTreesTheElementRulesGive)
{
    struct Case
    {
        const char* name;
        const char* markup;
        // In p:J{'A' f1|'B' f2} a justified paragraph holds two runs; C means centred. After a
        // run, f, c and a give font, colour and alpha, and i marks inversion; a run without them
        // has the bottom entries.
        const char* tree;
    };
    // Number bases differ by attribute: borderalpha=80 and fillalpha=20 are hexadecimal and give
    // 128 and 32, while alpha value=128 is decimal. The image id AB packs its character codes with
    // the first lowest: 65 + 66 x 256 = 16961. A cell's padding=0 shows as pad0, distinct from no
    // padding given, whereas a row's zero is left out of the dump.
    const Case cases[] = {
        {"text without elements", "Band", "p:J{'Band'}"},
        {"closing b pops the italic font", "<b>A<i>B</b>C", "p:J{'A' f1|'B' f2|'C' f1}"},
        {"alignment stays for later paragraphs", "<center>Title</center>Text",
         "p:C{'Title'} p:C{'Text'}"},
        {"an empty justify resets it", "<center>Title</center><justify></justify>Text",
         "p:C{'Title'} p:J{''} p:J{'Text'}"},
        {"leading spaces of a paragraph go, spaces after a font stay", "<p>   Lead <b> bold</b>",
         "p:J{'Lead '|' bold' f1|''}"},
        {"two cells; text between them is dropped", "<tr><td>A</td>x<td>B</td></tr>",
         "tr{td{p:J{'A'}} td{p:J{'B'}}}"},
        {"list items with their bullets", "<li>one</li><li size=1>two</li>",
         "tr{td(auto valign1){img(icon 45)} td{p:J{'one'}}} "
         "tr{td(auto valign1){img(icon 44)} td{p:J{'two'}}}"},
        {"a third bullet size", "<li size=7>x", "tr{td(auto valign1){img(icon 46)} td{p:J{'x'}}}"},
        {"icon ok", "<img icon=ok>", "p:J{img(icon 29)|''}"},
        {"unknown icon is icon 0", "<img icon=nosuch>", "p:J{img(icon 0)|''}"},
        {"img without a kind", "<img align=right>", "p:J{img(none align2)|''}"},
        {"image id of four characters", "<img id=AB>", "p:J{img(number 16961)|''}"},
        {"half-transparent bar", "<rectangle color=FF000080 width=100% height=4>",
         "rect(w100% h4 FF000080)"},
        {"six-digit fill is opaque", "<p fill=336699>a", "p:J(fill=336699FF){'a'}"},
        {"eight-digit fill carries alpha", "<p fill=33669980>a", "p:J(fill=33669980){'a'}"},
        {"two-digit fill is blue", "<p fill=FF>a", "p:J(fill=0000FFFF){'a'}"},
        {"a tag set", "<tagset name=warn><cred><b></tagset>Say <warn>this</warn> now",
         "p:J{'Say '|'this' f1 c5|' now'}"},
        {"a tag set named like an element is never replayed", "<tagset name=b><cred></tagset><b>x",
         "p:J{'x' f1}"},
        {"an empty element opens and closes", "<p/>", "p:J{''}"},
        {"text after a rectangle goes on in the paragraph", "A<rectangle>B",
         "p:J{'AB'} rect(FF0000FF)"},
        {"a line ends the paragraph", "A<hline>B", "p:J{'A'} hline p:J{'B'}"},
        {"hline attributes", "<hline size=3 vspace=0 alpha=0 color=red>", "hline(size3 c5 a0 vs0)"},
        {"inverted and translucent runs", "<ci>x</ci><alpha value=128>y</alpha>z",
         "p:J{'x' i|'y' a128|'z'}"},
        {"stacks keep their bottom entry", "</cred></b></alpha>x", "p:J{'x'}"},
        {"li without a container is ignored; its closing closes the row", "<tr><li>x</li>y",
         "tr{} p:J{'y'}"},
        {"indicator fractions", "<indicator value=0.75 min=-1 max=2 middle=.5>",
         "ind(-1..2 v0.75 m0.5)"},
        {"row and cell attributes",
         "<tr height=40 padding=1 cellspaces=4 border=2 borderalpha=80><td width=30% valign=bottom "
         "padding=0 autosize=1 border=1 borderalpha=C0 invert=1 fillalpha=20>",
         "tr(h40 pad1 cs4 b2 ba128){td(w30% auto valign2 pad0 b1 ba192 invert fa32){}}"},
        {"the info-line layout",
         "<tr padding=0 cellspaces=0 height=100%><td valign=center width=MaxStdIconSizeX "
         "fillalpha=50 padding=3><img number=0 align=center valign=center></td><td "
         "valign=center>{0}</td></tr>",
         "tr(h100%){td(wn19 valign1 pad3 fa80){p:J{img(number 0 align1)|''}} "
         "td(valign1){p:J{'{0}'}}}"},
        {"the context help's head",
         "<center invert=1 singleline=1><l2>Title</l2></center><tr><td><justify></justify>Help"
         "</td></tr>",
         "p:C1(invert){'Title' f5|''} tr{td{p:J{''} p:J{'Help'}}}"},
        {"a channel-mode help", "<p><b>Mid + Side</b><p>Description",
         "p:J{'Mid + Side' f1|''} p:J{'Description'}"},
        {"numbers are held to their ranges",
         "<tr padding=-5 border=100000 cellspaces=70000><td width=150% padding=99999999999>"
         "<td width=99999><td width=-20>",
         "tr(cs16384 b16384){td(w100% pad16384){} td(w16384){} td(wn0){}}"},
    };
    // Whole strings are compared, so even the empty run '' after an image counts.
    for (const Case& c : cases)
        EXPECT_EQ(DumpOf(c.markup), c.tree) << c.name;
}

TEST(YSTMLMarkup, ClosingListItemWithoutRowThrowsAndKeepsWhatWasBuilt)
{
    YSTML document;
    // The closing li finds no row, and the exception ends parsing before b is read. Nothing is
    // rolled back: a caller that catches it holds a partly filled document.
    EXPECT_EQ(ThrownText([&] { document.SetText("a</li>b"); }), "Index out of range.");
    EXPECT_EQ(DumpItems(document), "p:J{'a'}");
}

TEST(YSTMLMarkup, ParsingAgainAppendsAndStartsJustified)
{
    YSTML document;
    document.SetText("<center>a");
    document.SetText("b");
    // Within one text the centring would carry on to b. Across calls only the items last, so b
    // opens a justified paragraph of its own.
    EXPECT_EQ(DumpItems(document), "p:C{'a'} p:J{'b'}");
}

// Tag sets that replay themselves, directly or through others: each replay
// ends, the inner replays of a set already being replayed are ignored.
TEST(YSTMLMarkup, TagSetReplaysEnd)
{
    std::string chain;
    // Set k pushes alpha k before it names set k + 1, so the alpha left on the run tells how deep
    // the replays went.
    for (int32_t k = 0; k < 20; ++k)
        chain += "<tagset name=t" + std::to_string(k) + "><alpha value=" + std::to_string(k) +
                 "><t" + std::to_string(k + 1) + "></tagset>";
    struct Case
    {
        const char* name;
        // Owns its text because the chain case is joined at run time; a plain pointer would
        // outlive the temporary it points into.
        std::string markup;
        const char* tree;
    };
    // In the third case ping replays pong, whose two ping names are ignored because ping is still
    // being replayed, so only its rectangle is added. The second pong is replayed again, as the
    // first has ended by then, and the hline comes last.
    const Case cases[] = {
        {"a set that names itself", "<tagset name=loop><hline><loop></tagset><loop>x</loop>y",
         "hline p:J{'xy'}"},
        {"ping names pong, pong names ping",
         "<tagset name=ping><hline><pong></tagset><tagset "
         "name=pong><rectangle><ping></tagset><ping>",
         "hline rect(FF0000FF)"},
        {"two sets naming each other twice",
         "<tagset name=ping><pong><pong><hline></tagset><tagset name=pong><ping><ping><rectangle>"
         "</tagset><ping>",
         "rect(FF0000FF) rect(FF0000FF) hline"},
        // Sixteen replays deep: t0 to t15 push their alphas, t16 is not replayed.
        {"a chain of twenty sets", chain + "<t0>x", "p:J{'x' a15}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DumpOf(c.markup), c.tree) << c.name;
}

// Sets that each name the next one twice would replay about 3 x 2^16
// entries in sixteen levels; one text replays at most 65,536, after which
// tag-set names are ignored while the elements still work. (The closing
// "cd" between the two names changes nothing but the count.)
TEST(YSTMLMarkup, ReplayedEntriesOfOneTextAreBounded)
{
    std::string markup = "<tagset name=warn><cred></tagset>";
    for (int32_t k = 0; k < 20; ++k)
        markup += "<tagset name=s" + std::to_string(k) + "><s" + std::to_string(k + 1) +
                  "></cd><s" + std::to_string(k + 1) + "></tagset>";
    // The s0 replay uses up the allowance before x is read. The b element still sets font 1, but
    // warn is ignored, so z stays uncoloured and joins y in one run.
    markup += "<s0>x<b>y<warn>z";
    YSTML document;
    auto start = std::chrono::steady_clock::now();
    document.SetText(YString::FromAnsi(markup.c_str()));
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(document.GetReplayedEntries(), YSTML::MaximalReplayedEntries);
    EXPECT_EQ(DumpItems(document), "p:J{'x'|'yz' f1}");
    EXPECT_LT(seconds, 20.0);

    // Attributes count with their element: a line with 999 of them at the
    // end of sixteen doubling sets costs 1,000 each time, and the set names
    // before it a few; 65 lines fit.
    std::string heavy = "<tagset name=h15><hline";
    for (int32_t i = 0; i < 999; ++i)
        heavy += " a" + std::to_string(i) + "=1";
    heavy += "></tagset>";
    // With h15 below them, these fifteen sets make sixteen nested replays, just within the depth
    // limit; one more level would leave the line unreached. Without the allowance there would be
    // 2^15 = 32,768 lines.
    for (int32_t k = 0; k < 15; ++k)
        heavy += "<tagset name=h" + std::to_string(k) + "><h" + std::to_string(k + 1) + "><h" +
                 std::to_string(k + 1) + "></tagset>";
    heavy += "<h0>";
    YSTML lines;
    lines.SetText(YString::FromAnsi(heavy.c_str()));
    // 65 lines cost 65,000 and a 66th would pass 65,536. The count is still expected to stand at
    // the maximum, although the line that did not fit is absent.
    EXPECT_EQ(lines.GetReplayedEntries(), YSTML::MaximalReplayedEntries);
    EXPECT_EQ(lines.items.Count(), 65);

    // The next text starts with a new allowance and without the old sets.
    document.SetText("<warn>w");
    // Had the warn set survived from the first text, its one entry would make this count 1.
    EXPECT_EQ(document.GetReplayedEntries(), 0);
}

// Counts rows along the deepest path, with one recursive call per level. Only cells add depth, so
// a row without cells counts as 0.
int32_t RowDepth(const YSTMLContainer& container)
{
    int32_t deepest = 0;
    for (const YSTMLItem* item : container.items)
    {
        if (const auto* row = dynamic_cast<const YSTMLTableRow*>(item))
        {
            for (const YSTMLTableCell* cell : row->cells)
                deepest = std::max(deepest, 1 + RowDepth(*cell));
        }
    }
    return deepest;
}

// Deep nesting from a text stops at the bounds: rows at 1,000 levels, the
// font, colour and alpha stacks at 256 entries (later pushes and their pops
// are ignored), the inversion depth within -256 ... 256.
TEST(YSTMLMarkup, NestingStopsAtTheBounds)
{
    // 1,100 openings exceed the limit of 1,000, so equality shows that nesting both reaches the
    // bound and stops there.
    auto rows = Parsed(Repeat("<tr><td>", 1100).c_str());
    EXPECT_EQ(RowDepth(*rows), YSTML::MaximalRowDepth);
    // An unclosed li nests the next one in its text cell, so list items meet the same row bound.
    auto lists = Parsed(Repeat("<li>", 1100).c_str());
    EXPECT_EQ(RowDepth(*lists), YSTML::MaximalRowDepth);

    // The bottom entry takes one of the 256 places, which leaves 255 pushes. Of 300 pushes 45 are
    // ignored, and the first 45 pops cancel those; after 299 pops one pushed entry is left, hence
    // c5 and a9. If pops ignored the surplus, the stack would already be back at its bottom.
    struct Case
    {
        const char* name;
        std::string markup;
        const char* tree;
    };
    // Inversion is a clamped counter: 300 closings stop at -256, and 257 openings then give 1,
    // which is inverted. Unclamped it would be -43 and the text plain. The opposite case goes from
    // 256 to 0, where an unclamped counter would leave 44.
    const Case cases[] = {
        {"255 pushes leave room for one more", Repeat("<b>", 254) + "<i>x", "p:J{'x' f2}"},
        {"a push on a full stack is ignored", Repeat("<b>", 255) + "<i>x", "p:J{'x' f1}"},
        {"pops match the ignored pushes first", Repeat("<b>", 300) + Repeat("</b>", 300) + "x",
         "p:J{'x'}"},
        {"colours likewise", Repeat("<cred>", 300) + Repeat("</cred>", 299) + "x", "p:J{'x' c5}"},
        {"alphas likewise", Repeat("<alpha value=9>", 300) + Repeat("</alpha>", 299) + "x",
         "p:J{'x' a9}"},
        {"inversion held below", Repeat("</ci>", 300) + Repeat("<ci>", 257) + "x", "p:J{'x' i}"},
        {"inversion held above", Repeat("<ci>", 300) + Repeat("</ci>", 256) + "x", "p:J{'x'}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DumpOf(c.markup), c.tree) << c.name;
}
} // namespace
