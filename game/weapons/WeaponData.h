#pragma once

#include "game/bots/SkinItemData.h"
#include "game/combat/FxEnum.h"
#include "game/weapons/UpgradeData.h"
#include "game/weapons/WeaponCategory.h"
#include "game/weapons/WeaponPartImage.h"
#include "game/weapons/WeaponType.h"

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Template;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace SO
{
// One weapon of the catalogue: base statistics, templates, pictures and the
// upgrade table of each property. Read-only at run time; the upgraded values
// live in the weapon's configuration.
struct WeaponData
{
    Skins::SkinItemData skin;
    std::vector<WeaponPartImage> weaponParts;
    bool unlocked = false;
    std::string saveKey;
    WeaponCategory category = WeaponCategory::Sniper;
    WeaponType type = WeaponType::Sniper_1;
    // The model in the hands and the pooled projectile.
    std::shared_ptr<const Engine::Template> weaponPrefab;
    std::shared_ptr<const Engine::Template> bulletPrefab;
    std::string bulletIcon; // sprite name
    float damage = 10.0f;
    int ammoCount = 4;
    // The next four are upgrade points, not seconds: the weapon's
    // configuration maps them onto gameplay durations and angles.
    float reloadSpeed = 400.0f;
    float fireRate = 750.0f;
    float recoilStrength = 590.0f;
    float aimSpeed = 0.25f;
    glm::vec2 recoilLimits{1.5f, 0.0f}; // recoil at the base value (x) and fully upgraded (y)
    bool teleportBullet = false;
    float teleportDelay = 0.0f;
    float shootForce = 200.0f;
    float shootMaxDistance = 50.0f;
    FxEnum launchFX = FxEnum::None;
    FxEnum shootFX = FxEnum::None;
    int animationIndex = 0;
    float recoilDuration = 0.5f;
    float explodeDelay = 3.0f;
    UpgradeData damageUpgrade;
    UpgradeData ammoUpgrade;
    UpgradeData reloadUpgrade;
    UpgradeData fireUpgrade;
    UpgradeData recoilUpgrade;
    UpgradeData aimUpgrade;

    static void Describe(Engine::TypeBuilder<WeaponData>& type);
};
} // namespace SO
