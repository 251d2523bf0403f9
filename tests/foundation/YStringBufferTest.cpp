#include <string>

#include <gtest/gtest.h>

#include "foundation/YStringBuffer.h"
#include "tests/foundation/TestStrings.h"

namespace
{

// Characters that differ from their neighbours, so that a lost or repeated batch shows.
char16_t Nth(int32_t i)
{
    return static_cast<char16_t>(u'A' + i % 26 + (i / 26 % 4) * 32);
}

TEST(YStringBuffer, RunsOf255GoToTheTargetInOrder)
{
    YString target = YString::FromAnsi(">");
    std::u16string expected = u">";
    YStringBuffer buffer(target);
    for (int32_t i = 0; i < 600; ++i)
    {
        buffer.Append(Nth(i));
        expected += Nth(i);
        if (i == 253)
        {
            EXPECT_EQ(target.Length(), 1) << "nothing moves before a run is full";
        }
        if (i == 254)
        {
            EXPECT_EQ(Chars(target), expected) << "the full run went over";
            EXPECT_EQ(buffer.Count(), 0);
        }
    }
    EXPECT_EQ(target.Length(), 1 + 510);
    EXPECT_EQ(buffer.Count(), 90);
    buffer.Flush();
    EXPECT_EQ(Chars(target), expected);
    EXPECT_EQ(buffer.Count(), 0);
}

TEST(YStringBuffer, AnEmptyFlushLeavesASharedTargetAlone)
{
    const YString original = YString::FromAnsi("shared");
    YString target = original;
    YStringBuffer buffer(target);
    buffer.Flush();
    EXPECT_EQ(target.GetWide(), original.GetWide()) << "still the shared block";
    EXPECT_EQ(Chars(target), u"shared");
}

TEST(YStringBuffer, AZeroUnitEndsItsRun)
{
    struct Case
    {
        const char* name;
        int32_t length;
        int32_t zeroAt;
    };
    // The zero in a short run, first in a run, last in a full run, and in the first of
    // two runs: only the rest of the zero's own run is lost.
    const Case cases[] = {
        {"short run", 5, 2},
        {"first unit", 5, 0},
        {"last of a full run", 300, 254},
        {"first of two runs", 300, 10},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        YString target;
        std::u16string expected;
        {
            YStringBuffer buffer(target);
            for (int32_t i = 0; i < test.length; ++i)
            {
                const char16_t c = i == test.zeroAt ? u'\0' : Nth(i);
                buffer.Append(c);
                const bool sameRun = i / 255 == test.zeroAt / 255;
                if (!(sameRun && i >= test.zeroAt))
                    expected += c;
            }
            buffer.Flush();
        }
        EXPECT_EQ(Chars(target), expected);
    }
}

} // namespace
