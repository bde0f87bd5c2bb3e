#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/FXManager.h"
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
        EXPECT_EQ(data->prefab.asset->Nodes()[0].name, name) << "element " << value;
        EXPECT_TRUE(data->prefab.asset->RootHas(Engine::TypeInfoOf<Engine::ParticleSystem>())) << name;
        EXPECT_GT(data->pooledByDefaultCount, 0) << name;
    }
}

TEST_F(ShippedEffectsTest, ShippedManagerPrePoolsAndPlaysEveryEffect)
{
    Engine::SceneObject& object = CreateObject("Effects");
    auto* manager = object.AddComponent<Gameplay::FXManager>();
    manager->SetSettings(content.LoadAsset<SO::FxSettings>("effects/FxSettings.json"));
    Step();
    for (const auto& [name, value] : Engine::EnumInfoOf<FxEnum>().values)
    {
        if (value == 0)
            continue;
        EXPECT_GT(manager->PooledCount(name), 0u) << name;
        Engine::ParticleSystem* effect = manager->SpawnFX(static_cast<FxEnum>(value), {0, 0, 0}, 1.0f);
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_TRUE(effect->IsEmitting()) << name;
    }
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
