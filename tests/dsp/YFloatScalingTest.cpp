// The vector library's in-place scaling and the foundation's loop give the same bits, so that
// values scaled on either side agree. Here because the dsp tests link both libraries.

#include "foundation/YFloatArray.h"
#include "tests/vector/YVecTestHarness.h"
#include "vector/YVecScaleMix.h"

#include <gtest/gtest.h>

#include <vector>

TEST(YVecScaleInPlace, EqualsTheFoundationLoopAtEveryLevel)
{
    const auto scale = YVEC_TEST_ENTRIES(YVecScaleInPlace);
    for (int len : YVecTestLengths({1000}))
    {
        const std::vector<float> values = YVecRandomFloats(len, YVecTestRandom());
        std::vector<float> expected = values;
        YMultiplyFloatsInPlace(expected.data(), len, -0.3f);
        YVecForEachLevel(scale,
                         [&](int, auto entry)
                         {
                             for (unsigned offset : {0u, 4u, 8u, 12u})
                             {
                                 YVecGuardedBuffer block = YFloatBlock(values, offset);
                                 ASSERT_EQ(YVecOk, entry(-0.3f, block.As<float>(), len));
                                 EXPECT_TRUE(YVecSameBytes(expected.data(), block.Data(),
                                                           expected.size() * sizeof(float)))
                                     << "len " << len;
                             }
                         });
    }
}
