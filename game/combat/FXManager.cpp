/*
 * Plays particle effects from a pool keyed by effect name. Start fills the pool from the settings.
 * The SpawnFX and SpawnRandomFX overloads lead to Spawn, which takes a pooled instance or creates
 * one, places and plays it, and schedules Finish to stop it and give it back. Filling, taking and
 * returning must share the key from KeyOf, or an instance would go back under a name that no spawn
 * looks for.
 */
#include "game/combat/FXManager.h"

#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

#include <cstddef>

namespace Gameplay
{
void FXManager::Describe(Engine::TypeBuilder<FXManager>& type)
{
    type.Name("FXManager").Field("fxSettings", &FXManager::_fxSettings);
}

FXManager* FXManager::Instance()
{
    FXManager* manager = _instance.Get();
    if (!manager)
        Engine::Log::Error("No FxManager Instance was created in scene");
    return manager;
}

const std::string& FXManager::KeyOf(FxEnum fxEnum)
{
    // Static because the function returns a reference, which must outlive the call. Callers take
    // an empty key to mean that the value names no effect.
    static const std::string unknown;
    const std::string* name = Engine::EnumInfoOf<FxEnum>().NameOf(static_cast<long long>(fxEnum));
    return name ? *name : unknown;
}

void FXManager::OnCreate()
{
    FXManager* registered = _instance.Get();
    // A manager that is already gone reads as empty here, so the next one can register.
    if (registered && registered != this)
    {
        Engine::Log::Warning("FXManager '{}': another manager is registered; this one removes itself",
                             GetName());
        GetEngine().Destroy(GetSceneObject());
        return;
    }
    _instance = this;
}

void FXManager::Start()
{
    // The first test keeps a duplicate that is due for removal from filling a pool; the second
    // keeps a repeated Start from filling it twice.
    if (_instance.Get() != this || _prePooled)
        return;
    _prePooled = true;
    if (!_fxSettings)
    {
        Engine::Log::Error("FXManager '{}': no effect settings; effects will not show", GetName());
        return;
    }
    const auto& datas = _fxSettings->fxDatas;
    for (std::size_t k = 0; k < datas.size(); ++k)
    {
        const SO::FxData& data = datas[k];
        // This also keeps negative counts from the cast to size_t below, which would turn -1 into
        // an enormous reservation.
        if (data.pooledByDefaultCount <= 0)
            continue;
        // The position in fxDatas is the effect's enum value: element 3 belongs to the enumerator
        // equal to 3.
        const std::string& key = KeyOf(static_cast<FxEnum>(k));
        if (key.empty())
        {
            Engine::Log::Warning("FXManager: effect settings element {} names no effect; not pooled", k);
            continue;
        }
        Reserve(key, static_cast<std::size_t>(data.pooledByDefaultCount));
        for (int i = 0; i < data.pooledByDefaultCount; ++i)
        {
            Engine::ParticleSystem* effect = CreateInstance(data.prefab);
            if (!effect)
                break; // already reported by the pool
            // Stopped before it goes in, so that no effect runs while it waits in the pool.
            effect->Stop(true);
            ReturnInstanceToPool(key, effect);
        }
    }
}

Engine::ParticleSystem* FXManager::SpawnFX(FxEnum fxEnum, glm::vec3 position, float playTime)
{
    return Spawn(fxEnum, position, nullptr, playTime);
}

Engine::ParticleSystem* FXManager::SpawnFX(FxEnum fxEnum, glm::vec3 position, Engine::SceneObject& parent,
                                           float playTime)
{
    return Spawn(fxEnum, position, &parent, playTime);
}

Engine::ParticleSystem* FXManager::SpawnRandomFX(const std::vector<FxEnum>& names, glm::vec3 position,
                                                 float playTime)
{
    FxEnum picked = FxEnum::None;
    // An empty list gives null and plays nothing; picked is used only after a successful draw.
    return PickRandom(names, picked) ? Spawn(picked, position, nullptr, playTime) : nullptr;
}

Engine::ParticleSystem* FXManager::SpawnRandomFX(const std::vector<FxEnum>& names, glm::vec3 position,
                                                 Engine::SceneObject& parent, float playTime)
{
    FxEnum picked = FxEnum::None;
    return PickRandom(names, picked) ? Spawn(picked, position, &parent, playTime) : nullptr;
}

bool FXManager::PickRandom(const std::vector<FxEnum>& names, FxEnum& picked)
{
    if (names.empty())
    {
        Engine::Log::Warning("FXManager: asked for a random effect out of an empty list");
        return false;
    }
    // The result indexes the list directly, so this relies on an exclusive upper bound: three
    // names must give 0, 1 or 2.
    const int index = GetEngine().random.Range(0, static_cast<int>(names.size()));
    picked = names[static_cast<std::size_t>(index)];
    return true;
}

Engine::ParticleSystem* FXManager::Spawn(FxEnum fxEnum, glm::vec3 position, Engine::SceneObject* parent,
                                         float playTime)
{
    const std::string& key = KeyOf(fxEnum);
    if (key.empty())
    {
        Engine::Log::Warning("FXManager: {} is not an effect", static_cast<int>(fxEnum));
        return nullptr;
    }
    // Missing settings are not fatal yet: a pooled instance can still play, and only creating a
    // new one needs the template.
    const SO::FxData* data = _fxSettings ? _fxSettings->Find(fxEnum) : nullptr;
    // An empty pool is no failure; the instance created below joins it when Finish returns it, so
    // the pool grows to the peak demand.
    Engine::ParticleSystem* effect = GetIntanceFromPool(key);
    if (!effect)
    {
        if (!data || !data->prefab)
        {
            Engine::Log::Error("FXManager: the effect settings have no template for '{}'", key);
            return nullptr;
        }
        effect = CreateInstance(data->prefab);
        if (!effect)
            return nullptr;
    }
    else if (data && data->prefab && !data->prefab.asset->Nodes().empty())
    {
        // A pooled effect may have been turned by a parent; start it as the template is.
        effect->GetTransform().SetRotation(data->prefab.asset->Nodes().front().rotation);
    }

    Engine::Transform& transform = effect->GetTransform();
    if (parent)
        transform.SetParent(&parent->GetTransform(), true);
    // Set after the parenting, so the requested point holds whatever that did to the transform,
    // and before Play, so that the effect starts in its place.
    transform.SetPosition(position);
    effect->Play();

    // The effect can be destroyed along with its parent before playTime is over; a plain pointer
    // in the delayed call would then dangle.
    Engine::Ref<Engine::ParticleSystem> played(effect);
    const bool parented = parent != nullptr;
    // Bound to the manager: if it goes with its scene, so does the pending return.
    GetEngine()
        .Tweens()
        .DelayedCall(playTime, [this, fxEnum, played, parented] { Finish(fxEnum, played, parented); })
        .SetTarget(this);
    // The caller only borrows the instance: once playTime is over it goes back to the pool and may
    // be handed to another spawn.
    return effect;
}

void FXManager::Finish(FxEnum fxEnum, const Engine::Ref<Engine::ParticleSystem>& effect, bool parented)
{
    Engine::ParticleSystem* played = effect.Get();
    if (!played)
        return; // went with the object it was attached to
    played->Stop();
    // Detached before it is returned, because an idle instance left under its old parent would be
    // destroyed with it.
    if (parented)
        played->GetTransform().SetParent(nullptr, true);
    ReturnInstanceToPool(KeyOf(fxEnum), played);
}
} // namespace Gameplay
