/*
 * Checks the shipped effects content against the code that plays it. The settings asset must line
 * up with the FxEnum values, a scene that names it must pre-pool and play the effects, and the
 * label and trail templates must carry the renderers their spawners return. Real content is loaded
 * through the fixture, so a bad edit to a content file fails here even when no code changed. The
 * loops walk the enum's registered name and value pairs, so a new value is covered without
 * touching the tests.
 */
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/FXManager.h"
#include "game/combat/WorldEffects.h"
#include "tests/game/combat/EffectsFixture.h"

namespace
{
class ShippedEffectsTest : public EffectsFixture
{
};

// The settings are indexed by effect value: a gap or a shift would play the
// wrong effect everywhere.
TEST_F(ShippedEffectsTest, EveryEffectHasAParticleTemplateAtItsOwnIndex)
{
    auto shipped = content.LoadAsset<SO::FxSettings>("effects/FxSettings.json");
    ASSERT_NE(shipped, nullptr);
    const auto& names = Engine::EnumInfoOf<FxEnum>().values;
    ASSERT_EQ(shipped->fxDatas.size(), names.size());
    EXPECT_FALSE(shipped->fxDatas[0].prefab) << "None plays nothing";
    for (const auto& [name, value] : names)
    {
        if (value == 0)
            continue;
        const SO::FxData* data = shipped->Find(static_cast<FxEnum>(value));
        ASSERT_NE(data, nullptr) << name;
        ASSERT_TRUE(data->prefab) << name;
        // The root's name gives away a shift: two swapped entries would both still load, but each
        // would carry the other's name.
        EXPECT_EQ(data->prefab.asset->Nodes()[0].name, name) << "element " << value;
        EXPECT_TRUE(data->prefab.asset->RootHas(Engine::TypeInfoOf<Engine::ParticleSystem>())) << name;
        EXPECT_GT(data->pooledByDefaultCount, 0) << name;
    }
}

TEST_F(ShippedEffectsTest, ShippedEffectsBuiltFromContentPrePoolAndPlayEverything)
{
    // Built the way a scene names it.
    auto scene = content.ParseTemplate(
        R"({"name": "Effects", "components": [
              {"type": "FXManager", "fields": {"fxSettings": "effects/FxSettings.json"}},
              {"type": "WorldEffects", "fields": {"damageLabelPrefab": "effects/DamageLabel.json",
                                                  "shootTrailPrefab": "effects/ShootTrail.json"}}]})",
        "templates/test/Effects.json");
    ASSERT_NE(scene, nullptr);
    Engine::SceneObject* object = Engine::Instantiate(engine, *scene);
    ASSERT_NE(object, nullptr);
    auto* manager = object->GetComponent<Gameplay::FXManager>();
    auto* world = object->GetComponent<Gameplay::WorldEffects>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(world, nullptr);
    Step();
    EXPECT_NE(world->SpawnDamageLabel(3.0f, {0, 0, 0}, false), nullptr);
    EXPECT_NE(world->SpawnShootTrail({0, 0, 0}, {0, 0, 5}), nullptr);
    for (const auto& [name, value] : Engine::EnumInfoOf<FxEnum>().values)
    {
        if (value == 0)
            continue;
        // Read before the spawn, so a count above zero can only come from pre-pooling and not from
        // an effect that was played and returned.
        EXPECT_GT(manager->PooledCount(name), 0u) << name;
        Engine::ParticleSystem* effect = manager->SpawnFX(static_cast<FxEnum>(value), {0, 0, 0}, 1.0f);
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_TRUE(effect->IsEmitting()) << name;
    }
    // Checked last, so that an error logged by the loading, pooling or spawning above fails the
    // test even if each call gave a result.
    EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(ShippedEffectsTest, LabelAndTrailTemplatesCarryTheirRenderers)
{
    auto label = content.LoadTemplate("effects/DamageLabel.json");
    auto trail = content.LoadTemplate("effects/ShootTrail.json");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(label->RootHas(Engine::TypeInfoOf<Engine::TextMesh>()));
    EXPECT_TRUE(trail->RootHas(Engine::TypeInfoOf<Engine::TrailRenderer>()));
}
} // namespace
