/*
 * Checks that setting a layer reaches a whole object tree, inactive branches included, and that a
 * bad layer number leaves the tree as it was.
 */
#include "game/common/SceneObjectHelper.h"

#include "tests/support/TestWorld.h"

namespace
{
class SceneObjectHelperTest : public TestWorld
{
};

TEST_F(SceneObjectHelperTest, SetsLayerOfWholeTreeIncludingInactive)
{
    auto& root = CreateObject("Root");
    auto& child = CreateObject("Child", &root);
    auto& hidden = CreateObject("Hidden", &child);
    auto& belowHidden = CreateObject("BelowHidden", &hidden);
    // BelowHidden stays switched on itself but sits under an inactive parent, so the walk has to
    // go through the inactive object to reach it.
    hidden.SetActive(false);
    auto& outsider = CreateObject("Outsider");

    Helpers::SceneObjectHelper::SetLayerRecursively(root, 5);

    for (auto* object : {&root, &child, &hidden, &belowHidden})
        EXPECT_EQ(object->GetLayer(), 5) << object->GetName();
    EXPECT_EQ(outsider.GetLayer(), 0);
}

TEST_F(SceneObjectHelperTest, LayerOutOfRangeIsReportedAndChangesNothing)
{
    auto& root = CreateObject("Root");
    auto& child = CreateObject("Child", &root);
    // Starting from 3 instead of the default 0 also exposes a fallback to the default layer.
    root.SetLayer(3);
    child.SetLayer(3);

    Helpers::SceneObjectHelper::SetLayerRecursively(root, 32);

    EXPECT_EQ(root.GetLayer(), 3);
    EXPECT_EQ(child.GetLayer(), 3);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "layer 32"));
}
} // namespace
