/*
 * Checks that a random direction is three draws from -1 to 1, taken in the order x, y, z.
 */
#include "game/common/RandomDirectionExtension.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

namespace
{
TEST(RandomDirectionExtensionTest, DrawsXYZInOrderEachInRange)
{
    Engine::Random random(7);
    // The same seed gives the same sequence, so the expected values can be drawn separately.
    Engine::Random replay(7);
    for (int i = 0; i < 200; ++i)
    {
        const glm::vec3 direction = Helpers::RandomDirectionExtension::GetRandomDirection(random);
        // Drawn in separate statements because C++ leaves the evaluation order of constructor
        // arguments open.
        const float x = replay.Range(-1.0f, 1.0f);
        const float y = replay.Range(-1.0f, 1.0f);
        const float z = replay.Range(-1.0f, 1.0f);
        ASSERT_EQ(direction, glm::vec3(x, y, z)) << i;
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_GE(direction[axis], -1.0f);
            EXPECT_LE(direction[axis], 1.0f);
        }
    }
}
} // namespace
