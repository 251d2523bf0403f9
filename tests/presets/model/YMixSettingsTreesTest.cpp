/*
 * Checks YMixSettingsTrees by predicting it draw for draw. A test seeds the program's generator
 * through YRandomStatesScope, replays the same seed in ReferenceDraws, and builds the expected XML
 * from those draws in the order the mixing has to consume them. It then compares the compact text
 * of the result and the generator's final state. The state catches a draw made too often or left
 * out even where the tree happens to come out right.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "presets/model/YMixSettingsTrees.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"
#include "tests/foundation/YRandomStatesScope.h"

namespace
{

void Parse(const std::string& xml, YXMLItem& tree)
{
    YMemoryStream stream;
    stream.Write(xml.data(), static_cast<int32_t>(xml.size()));
    stream.Seek(0, YSeekFromStart);
    ASSERT_TRUE(tree.ReadFromStream(stream));
}

// The generator's draws made by its formula, x = x * 214013 + 2531011, r = x >> 16, from the
// seed it was given.
struct ReferenceDraws
{
    uint32_t x;
    uint32_t operator()()
    {
        // The unsigned product wraps at 32 bits. Seed 1 gives x = 2745024 and returns 41.
        x = x * 214013u + 2531011u;
        return x >> 16;
    }
};

std::string Compact(const YXMLItem& tree)
{
    YMemoryStream stream;
    tree.WriteToStream(stream, true, "utf-8");
    std::string text(static_cast<size_t>(stream.GetSize()), '\0');
    stream.Seek(0, YSeekFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    // Without the declaration and the line breaks of the layout.
    text = text.substr(text.find("?>") + 2);
    std::string out;
    for (char c : text)
    {
        if (c != '\n')
            out += c;
    }
    return out;
}

TEST(MixSettingsTrees, EachChoiceFollowsItsDraw)
{
    for (uint32_t seed = 1; seed <= 64; ++seed)
    {
        YRandomStatesScope scope(seed, 1);
        ReferenceDraws draw{seed};
        // The result's "b" meets the source's; "c" has no partner; the source's "d" is left
        // over; the source's attributes p and q come in name order.
        YXMLItem result;
        Parse("<a p=\"1\">old<b v=\"r\"><e/></b><c/></a>", result);
        YXMLItem source;
        Parse("<a p=\"9\" q=\"2\">new<b v=\"s\" w=\"t\"/><d/></a>", source);

        // Seed 1, for example: text "new", choice 3 (mixed), one draw for the empty text, v stays
        // "r", w joins, and d, the source's p and q do not.
        std::string text = (draw() & 1) != 0 ? "new" : "old";
        std::string b;
        // Of eight choices 0 keeps, 1 replaces and the other six mix.
        const uint32_t choice = draw() & 7;
        if (choice == 0)
            b = "<b v=\"r\"><e/></b>";
        else if (choice == 1)
            b = "<b v=\"s\" w=\"t\"/>";
        else
        {
            // Mixed: the text (empty on both), "e" without a partner, then the attributes.
            draw();
            const bool v = (draw() & 1) != 0;
            const bool w = (draw() & 1) != 0;
            b = std::string("<b v=\"") + (v ? "s" : "r") + "\"" + (w ? " w=\"t\"" : "") +
                "><e/></b>";
        }
        // All draws inside b come before d's, and the root's attributes draw last; c costs no
        // draw.
        const bool d = (draw() & 1) != 0;
        const bool p = (draw() & 1) != 0;
        const bool q = (draw() & 1) != 0;
        const std::string expected = std::string("<a p=\"") + (p ? "9" : "1") + "\"" +
                                     (q ? " q=\"2\"" : "") + ">" + text + b + "<c/>" +
                                     (d ? "<d/>" : "") + "</a>";

        YMixSettingsTrees(result, source, true);
        EXPECT_EQ(Compact(result), expected) << "seed " << seed;
        EXPECT_EQ(YProcessRandomStates::State(), draw.x) << "seed " << seed;
    }
}

// A source element without a partner joins on an odd draw and brings its attributes and text; e
// and f beneath it are dropped without a draw of their own.
TEST(MixSettingsTrees, AnUnmatchedSourceItemJoinsWithoutItsOwnItems)
{
    for (uint32_t seed = 1; seed <= 32; ++seed)
    {
        YRandomStatesScope scope(seed, 1);
        ReferenceDraws draw{seed};
        YXMLItem result;
        Parse("<a><b/></a>", result);
        YXMLItem source;
        Parse("<a><d x=\"1\" y=\"2\">text<e z=\"3\"><f/></e></d></a>", source);
        draw(); // the text, empty on both
        const bool joins = (draw() & 1) != 0;
        YMixSettingsTrees(result, source, true);
        EXPECT_EQ(Compact(result), joins ? "<a><b/><d x=\"1\" y=\"2\">text</d></a>" : "<a><b/></a>")
            << "seed " << seed;
        EXPECT_EQ(YProcessRandomStates::State(), draw.x) << "seed " << seed;
    }
}

// With recursion off the choice is still drawn from eight, but 0 and 2 to 7 all keep the result's
// b, and no nested draws follow.
TEST(MixSettingsTrees, WithoutRecursionAMatchedElementIsKeptOrReplaced)
{
    for (uint32_t seed = 1; seed <= 32; ++seed)
    {
        YRandomStatesScope scope(seed, 1);
        ReferenceDraws draw{seed};
        YXMLItem result;
        Parse("<a><b v=\"r\"/></a>", result);
        YXMLItem source;
        Parse("<a><b v=\"s\"/></a>", source);
        draw(); // the text, empty on both
        const bool replaced = (draw() & 7) == 1;
        YMixSettingsTrees(result, source, false);
        EXPECT_EQ(Compact(result), replaced ? "<a><b v=\"s\"/></a>" : "<a><b v=\"r\"/></a>")
            << "seed " << seed;
        EXPECT_EQ(YProcessRandomStates::State(), draw.x) << "seed " << seed;
    }
}

} // namespace
