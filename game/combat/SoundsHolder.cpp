/*
 * Registers the scene's sound sources by field name and plays them, with the shot sound chosen by
 * weapon category.
 */
#include "game/combat/SoundsHolder.h"

#include "engine/content/TypeRegistry.h"

namespace Gameplay
{
void SoundsHolder::Describe(Engine::TypeBuilder<SoundsHolder>& type)
{
    type.Name("SoundsHolder")
        .Field("click", &SoundsHolder::click)
        .Field("win", &SoundsHolder::win)
        .Field("upgrade", &SoundsHolder::upgrade)
        .Field("coinsCollect", &SoundsHolder::coinsCollect)
        .Field("aim", &SoundsHolder::aim)
        .Field("sniperShot", &SoundsHolder::sniperShot)
        .Field("rifleShot", &SoundsHolder::rifleShot)
        .Field("rocketShot", &SoundsHolder::rocketShot)
        .Field("explosion", &SoundsHolder::explosion);
}

void SoundsHolder::PlayWeaponShot(WeaponCategory category)
{
    // Without a default case, a compiler that checks enum switches can point out a category added
    // later.
    switch (category)
    {
    case WeaponCategory::Sniper:
        Play(sniperShot);
        break;
    case WeaponCategory::Rocket:
        Play(rocketShot);
        break;
    case WeaponCategory::Riffle:
        Play(rifleShot);
        break;
    case WeaponCategory::Gun:
        break;
    }
}

// Being static, it needs no holder, but callers that read a source from the holder, as the rocket
// does, must check the holder first.
void SoundsHolder::Play(const Engine::Ref<Engine::AudioSource>& source)
{
    if (Engine::AudioSource* audio = source.Get())
        audio->Play();
}
} // namespace Gameplay
