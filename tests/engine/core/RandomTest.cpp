/*
 * Checks that equal seeds repeat the same sequence and that Range keeps to its bounds for integers
 * and floats.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

namespace
{
TEST(RandomTest, SameSeedGivesSameSequence)
{
    Engine::Random a(7), b(7);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a.NextUInt(), b.NextUInt());
}

TEST(RandomTest, IntRangeExcludesMaximumAndFloatRangeStaysInside)
{
    Engine::Random r(1);
    bool sawMin = false;
    for (int i = 0; i < 10000; ++i)
    {
        int v = r.Range(2, 5);
        EXPECT_GE(v, 2);
        EXPECT_LT(v, 5);
        sawMin |= v == 2;
        float f = r.Range(-1.5f, 2.5f);
        EXPECT_GE(f, -1.5f);
        EXPECT_LE(f, 2.5f);
    }
    EXPECT_TRUE(sawMin);
    // Equal bounds leave no integer below the maximum, so the bound itself comes back.
    EXPECT_EQ(r.Range(3, 3), 3);
}
} // namespace
