#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkyBox.h"
#include "engine/scene/Layers.h"
#include "tests/content/ContentTestWorld.h"

#include <string>
#include <vector>

namespace
{
// The location roots: each lays out its ground, sky and pieces.
const char* const Locations[] = {
    "templates/scenery/City/City.json",
    "templates/scenery/Harbour/Harbour.json",
    "templates/scenery/Desert/Desert.json",
    "templates/scenery/Snow/Snow.json",
};

class SceneryContentTest : public ContentTestWorld
{
protected:
    ~SceneryContentTest() override { DestroyAllObjects(); }
};

TEST_F(SceneryContentTest, EveryTemplateInstantiatesCleanly)
{
    auto files = JsonFilesUnder("templates/scenery");
    EXPECT_GE(files.size(), 20u);
    files.push_back("templates/characters/Character.json");
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        Engine::SceneObject* root = Spawn(file);
        ASSERT_NE(root, nullptr);
        engine.Destroy(*root);
        Step();
    }
    EXPECT_TRUE(database.Errors().empty());
    EXPECT_EQ(Problems(), "");
}

TEST_F(SceneryContentTest, EachLocationHasASkyAGroundAndSolidPieces)
{
    for (const char* path : Locations)
    {
        SCOPED_TRACE(path);
        Engine::SceneObject* root = Spawn(path);
        ASSERT_NE(root, nullptr);
        EXPECT_NE(root->GetComponent<Engine::SkyBox>(), nullptr);
        const auto meshes = root->GetComponentsInChildren<Engine::MeshRenderer>(false);
        const auto boxes = root->GetComponentsInChildren<Engine::BoxCollider>(false);
        EXPECT_GE(meshes.size(), 30u) << "a handful of pieces";
        EXPECT_GE(boxes.size(), 10u);
        for (const Engine::BoxCollider* box : boxes)
            EXPECT_FALSE(box->isTrigger) << box->GetSceneObject().GetName() << " must stop shots";
        Step(2);

        // Looking down onto the middle of the level meets something solid
        // (the ground, or a piece standing on it) at a sensible height.
        Engine::RaycastHit hit;
        ASSERT_TRUE(Engine::Physics::Raycast({0.0f, 60.0f, 40.0f}, {0.0f, -1.0f, 0.0f}, 100.0f,
                                             Engine::LayerMask::All(), hit));
        EXPECT_GT(hit.point.y, -0.5f);
        EXPECT_LT(hit.point.y, 30.0f);

        engine.Destroy(*root);
        Step();
    }
}

// Every level template is played in every location, over the same street:
// the road and its pavements up to the crossroads and beyond are the
// levels' to fill, so no location's scenery may stand there.
TEST_F(SceneryContentTest, EveryLocationKeepsTheLevelsStreetClear)
{
    const Engine::Bounds street = Engine::Bounds::FromMinMax({-5.8f, 0.3f, 5.0f}, {5.8f, 4.0f, 62.0f});
    for (const char* path : Locations)
    {
        SCOPED_TRACE(path);
        Engine::SceneObject* root = Spawn(path);
        ASSERT_NE(root, nullptr);
        Step(2);
        for (const Engine::Collider* collider : root->GetComponentsInChildren<Engine::Collider>(false))
        {
            const Engine::Bounds b = collider->GetBounds();
            const bool overlaps = b.Min().x < street.Max().x && b.Max().x > street.Min().x &&
                                  b.Min().y < street.Max().y && b.Max().y > street.Min().y &&
                                  b.Min().z < street.Max().z && b.Max().z > street.Min().z;
            EXPECT_FALSE(overlaps) << collider->GetSceneObject().GetName() << " stands in the street at " << b.center.x << "," << b.center.y << "," << b.center.z << " size " << b.Size().x << "," << b.Size().y << "," << b.Size().z;
        }
        engine.Destroy(*root);
        Step();
    }
}

// Shots at a building stop at its wall, not inside it.
TEST_F(SceneryContentTest, ABuildingStopsARayAtItsWall)
{
    Engine::SceneObject* building = Spawn("templates/scenery/City/BuildingTall.json");
    ASSERT_NE(building, nullptr);
    building->GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
    Step(2);
    Engine::RaycastHit hit;
    ASSERT_TRUE(Engine::Physics::Raycast({0.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f,
                                         Engine::LayerMask::All(), hit));
    EXPECT_NEAR(hit.point.z, 15.0f, 0.1f);
}
} // namespace
