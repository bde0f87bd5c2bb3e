#pragma once

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/FxEnum.h"
#include "game/combat/FxSettings.h"
#include "game/common/PoolSystem.h"

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Gameplay
{
// Plays pooled particle effects by name at a point for a while, then stops
// them (live particles finish) and puts them back in the pool. Every effect
// of the settings is pre-pooled on the first frame; a burst of more
// requests than were pooled builds more, and they all join the pool, so it
// grows to the peak demand. The play time runs in real time, so a slow
// motion or the pause does not keep effects out of the pool.
class FXManager : public Helpers::PoolSystem<Engine::ParticleSystem>
{
public:
    static void Describe(Engine::TypeBuilder<FXManager>& type);

    // The registered manager; logs an error and gives nullptr when the scene
    // has none.
    static FXManager* Instance();
    // Forgets the registered manager (tests that build several worlds).
    static void ResetInstance() { _instance.Reset(); }

    void OnCreate() override;
    void Start() override;

    // Each returns the effect it plays, or nullptr when there is none to play.
    Engine::ParticleSystem* SpawnFX(FxEnum fxEnum, glm::vec3 position, float playTime);
    // The effect follows `parent` while it plays and is detached when it is
    // returned.
    Engine::ParticleSystem* SpawnFX(FxEnum fxEnum, glm::vec3 position, Engine::SceneObject& parent,
                                    float playTime);
    // One of `names`, drawn uniformly.
    Engine::ParticleSystem* SpawnRandomFX(const std::vector<FxEnum>& names, glm::vec3 position,
                                          float playTime);
    Engine::ParticleSystem* SpawnRandomFX(const std::vector<FxEnum>& names, glm::vec3 position,
                                          Engine::SceneObject& parent, float playTime);

    // The pool key of an effect: its FxEnum name ("HeadShot"); empty for a
    // value the enumeration does not have.
    static const std::string& KeyOf(FxEnum fxEnum);

    const std::shared_ptr<const SO::FxSettings>& Settings() const { return _fxSettings; }
    void SetSettings(std::shared_ptr<const SO::FxSettings> settings) { _fxSettings = std::move(settings); }

private:
    Engine::ParticleSystem* Spawn(FxEnum fxEnum, glm::vec3 position, Engine::SceneObject* parent,
                                  float playTime);
    void Finish(FxEnum fxEnum, const Engine::Ref<Engine::ParticleSystem>& effect, bool parented);
    bool PickRandom(const std::vector<FxEnum>& names, FxEnum& picked);

    inline static Engine::Ref<FXManager> _instance;

    std::shared_ptr<const SO::FxSettings> _fxSettings;
    bool _prePooled = false;
};
} // namespace Gameplay
