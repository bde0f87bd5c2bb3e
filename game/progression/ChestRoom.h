#pragma once

#include "engine/content/FieldCodec.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/weapons/WeaponCategory.h"

#include <array>
#include <glm/vec2.hpp>
#include <vector>

namespace Engine
{
class ReadContext;
class SceneObject;
class SpriteRenderer;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace Weapons
{
class WeaponConfig;
}

namespace Gameplay
{
class ChestItem;

// The room of chests the player opens with keys between levels. Two chests
// of each visit hold a part of a weapon the player does not own yet, the
// others money; the weapon's outline fills in as its parts are found, across
// visits, and the last part unlocks it.
class ChestRoom : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<ChestRoom>& type);

    // How many chests of a visit hold a part.
    static constexpr int PartChests = 2;

    Engine::Event<> OnChestOpen;
    Engine::Event<float, Engine::SceneObject*> OnMoneyReward;
    // Parts found so far and parts of the weapon.
    Engine::Event<float, float> OnPartReward;
    Engine::Event<> OnWeaponComplete;

    Engine::Ref<Engine::SpriteRenderer> weaponBG;
    Engine::TemplateRef<Engine::SpriteRenderer> weaponPartPrefab;
    std::vector<Engine::Ref<ChestItem>> chestItems;
    glm::vec2 minMaxMoneyReward{100.0f, 200.0f};

    int WeaponParts() const { return static_cast<int>(_weaponParts.size()); }
    int OpenedWeaponParts() const { return static_cast<int>(_weaponPartsOpened.size()); }
    bool ChestAvailable() const;

    // What the room is assembling this visit, for the screen and the robot.
    const Weapons::WeaponConfig* Weapon() const { return _weaponConfig; }
    const std::vector<int>& FoundParts() const { return _weaponPartsOpened; }
    const std::array<int, PartChests>& ChestsWithPart() const { return _chestsWithPart; }
    const std::vector<Engine::Ref<Engine::SpriteRenderer>>& PartPictures() const { return _weaponParts; }
    // True while a reward or the weapon's completion is still on its way.
    bool RewardsPending() const;

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    void ChestSelected(ChestItem* item);
    // Hands out at once what opened chests still owe (the player leaves the
    // room before the reward's delay ran out, which would otherwise lose it).
    void FinishPendingRewards();

private:
    static void CheckContent(const ChestRoom& room, Engine::ReadContext& context);
    void GetWeapon();
    void GetNewWeapon();
    void SetupChests();
    void SetupWeaponFill();
    void SpawnReward(ChestItem* item);
    void SpawnMoneyReward(ChestItem& chest);
    void SpawnWeaponPart(ChestItem& item);
    void OnCompleteWeapon();
    bool WeaponComplete() const;
    int IndexOf(const ChestItem* item) const;
    void SaveChoice();
    void SaveParts();

    std::vector<Engine::Ref<Engine::SpriteRenderer>> _weaponParts;
    std::array<int, PartChests> _chestsWithPart{-1, -1};
    Weapons::WeaponConfig* _weaponConfig = nullptr;
    WeaponCategory _weaponCategory = WeaponCategory::Sniper;
    int _weaponIndex = -1;
    std::vector<int> _weaponPartsOpened;
    std::vector<Engine::Tween> _pendingRewards;
    Engine::Tween _completeCall;
    std::vector<Engine::Ref<ChestItem>> _listened;
};
} // namespace Gameplay
