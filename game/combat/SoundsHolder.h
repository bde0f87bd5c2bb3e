#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/common/SceneSingleton.h"
#include "game/weapons/WeaponCategory.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Gameplay
{
// The game's sound sources, set in the scene. Their users play them
// directly; the shot sound is picked here by weapon category.
class SoundsHolder : public Helpers::SceneSingleton<SoundsHolder>
{
public:
    static void Describe(Engine::TypeBuilder<SoundsHolder>& type);

    Engine::Ref<Engine::AudioSource> click;
    Engine::Ref<Engine::AudioSource> win;
    Engine::Ref<Engine::AudioSource> upgrade;
    Engine::Ref<Engine::AudioSource> coinsCollect;
    Engine::Ref<Engine::AudioSource> aim;
    Engine::Ref<Engine::AudioSource> sniperShot;
    Engine::Ref<Engine::AudioSource> rifleShot;
    Engine::Ref<Engine::AudioSource> rocketShot;
    Engine::Ref<Engine::AudioSource> explosion;

    // The sniper, rocket or rifle shot; an enemy's gun makes no sound here.
    void PlayWeaponShot(WeaponCategory category);

    // Plays a source of the holder; a source missing from the scene is skipped.
    static void Play(const Engine::Ref<Engine::AudioSource>& source);
};
} // namespace Gameplay
