#pragma once

#include "engine/storage/SaveValue.h"

#include <string_view>
#include <tuple>

namespace Weapons
{
// The persisted state of one weapon, saved whole under the weapon's saveKey.
// Fields are stored by name, so their order may change without losing saves.
struct WeaponSaveData
{
    bool Unlocked = false;
    bool asReward = false;
    float Damage = 0.0f;
    int AmmoCount = 0;
    // The upgradeable reload property, not a duration in seconds.
    float ReloadDuration = 0.0f;
    float FireRate = 0.0f;
    float RecoilStrength = 0.0f;
    float AimSpeed = 0.0f;

    friend bool operator==(const WeaponSaveData&, const WeaponSaveData&) = default;

    static constexpr std::string_view SaveTypeName = "WeaponSaveData";
    static constexpr auto SaveFields()
    {
        using R = WeaponSaveData;
        return std::make_tuple(Engine::SaveField<R, bool>{"Unlocked", &R::Unlocked},
                               Engine::SaveField<R, bool>{"asReward", &R::asReward},
                               Engine::SaveField<R, float>{"Damage", &R::Damage},
                               Engine::SaveField<R, int>{"AmmoCount", &R::AmmoCount},
                               Engine::SaveField<R, float>{"ReloadDuration", &R::ReloadDuration},
                               Engine::SaveField<R, float>{"FireRate", &R::FireRate},
                               Engine::SaveField<R, float>{"RecoilStrength", &R::RecoilStrength},
                               Engine::SaveField<R, float>{"AimSpeed", &R::AimSpeed});
    }
};
} // namespace Weapons
