#pragma once

#include "engine/content/ContentDatabase.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameTypes.h"
#include "game/combat/FXManager.h"
#include "game/combat/FxSettings.h"
#include "tests/support/TestWorld.h"

#include <memory>
#include <string>

// A world with an effects manager whose settings hold small particle
// templates: SniperShoot pre-pools `SniperPooled` instances, HeadShot none,
// and StoneShoot is turned 90 degrees about y in its template.
class EffectsFixture : public TestWorld
{
protected:
    static constexpr int SniperPooled = 2;

    EffectsFixture()
    {
        Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
        RegisterGameTypes(Engine::TypeRegistry::Global());
        Gameplay::FXManager::ResetInstance();
        auto settings = std::make_shared<SO::FxSettings>();
        settings->fxDatas.resize(11);
        settings->fxDatas[static_cast<int>(FxEnum::SniperShoot)] = {Effect("Sniper", ""), SniperPooled};
        settings->fxDatas[static_cast<int>(FxEnum::HeadShot)] = {Effect("Head", ""), 0};
        settings->fxDatas[static_cast<int>(FxEnum::StoneShoot)] = {
            Effect("Stone", R"(, "transform": {"rotation": [0, 90, 0]})"), 1};
        this->settings = settings;
    }
    ~EffectsFixture() override
    {
        DestroyAllObjects();
        Gameplay::FXManager::ResetInstance();
    }

    // A manager that has had its first frame (and so pre-pooled).
    Gameplay::FXManager& MakeManager()
    {
        Engine::SceneObject& object = CreateObject("Effects");
        auto* manager = object.AddComponent<Gameplay::FXManager>();
        manager->SetSettings(settings);
        Step();
        return *manager;
    }

    // Every particle system in the scene, pooled or playing.
    std::size_t EffectCount()
    {
        return engine.Scenes().FindObjectsOfType<Engine::ParticleSystem>(true).size();
    }

    Engine::TemplateRef<Engine::ParticleSystem> Effect(const std::string& name, const std::string& extra)
    {
        return {content.ParseTemplate(R"({"name": ")" + name + "\"" + extra +
                                          R"(, "components": [{"type": "ParticleSystem",
                                            "fields": {"burstCount": 5, "startLifetimeMin": 2,
                                                       "startLifetimeMax": 2}}]})",
                                      "templates/test/" + name + ".json")};
    }

    Engine::ContentDatabase content{LONGSHOT_CONTENT_DIR};
    std::shared_ptr<const SO::FxSettings> settings;
};
