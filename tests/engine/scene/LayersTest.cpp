/*
 * Exercises the layer name table and the bit masks built from it. Names resolve to indices 0 to
 * 31, unknown lookups give -1 or an empty name, and refused changes are logged, which the captured
 * log lets the tests count.
 */
#include "engine/scene/Layers.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace
{
class LayersTest : public ::testing::Test
{
protected:
    // The name table outlives a test, so without this reset "Bots" on layer 8 would leak into the
    // next one.
    ~LayersTest() override { Engine::Layers::Reset(); }
    Engine::LogCapture logs;
};

TEST_F(LayersTest, BuiltInNamesAndLookups)
{
    const struct
    {
        const char* name;
        int layer;
    } cases[] = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}, {"Enemies", -1},
        {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Engine::Layers::NameToLayer(c.name), c.layer) << c.name;
    EXPECT_EQ(Engine::Layers::LayerToName(5), "UI");
    EXPECT_EQ(Engine::Layers::LayerToName(3), "");
    EXPECT_EQ(Engine::Layers::LayerToName(32), "");
    EXPECT_EQ(Engine::Layers::LayerToName(-1), "");
}

TEST_F(LayersTest, NamingUserLayersAndRefusals)
{
    EXPECT_TRUE(Engine::Layers::SetLayerName(8, "Bots"));
    EXPECT_EQ(Engine::Layers::NameToLayer("Bots"), 8);
    EXPECT_FALSE(Engine::Layers::SetLayerName(0, "Ground")) << "built in";
    EXPECT_FALSE(Engine::Layers::SetLayerName(9, "Bots")) << "name taken";
    EXPECT_FALSE(Engine::Layers::SetLayerName(32, "Far")) << "out of range";
    // One error for each of the three refusals above.
    EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 3u);
    EXPECT_TRUE(Engine::Layers::SetLayerName(8, "Bots")) << "renaming to its own name is fine";
}

TEST_F(LayersTest, GetMaskCombinesNamedLayersAndReportsUnknownOnes)
{
    Engine::Layers::SetLayerName(8, "Bots");
    const Engine::LayerMask mask = Engine::LayerMask::GetMask("Default", "Bots", "Nope");
    // Bits 0 and 8 give 257; "Nope" adds no bit and only logs a warning.
    EXPECT_EQ(mask.value, (1u << 0) | (1u << 8));
    EXPECT_TRUE(mask.Contains(8));
    EXPECT_FALSE(mask.Contains(5));
    // 40 lies beyond the 32 bits of the mask and must read as absent.
    EXPECT_FALSE(mask.Contains(40));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "\"Nope\""));
    EXPECT_EQ((~Engine::LayerMask::FromLayer(2)).Contains(2), false);
    EXPECT_EQ(Engine::LayerMask::All().value, 0xFFFFFFFFu);
}
} // namespace
