/*
 * Hands out the rewards of opened chests and assembles one locked weapon across visits. OnCreate
 * restores the saved choice and found parts; Start then settles the weapon first, because the part
 * pictures are built from it. Each accepted tap spends a key, opens the chest and queues a delayed
 * reward, either money or a part, and the last part queues the weapon's completion.
 * _weaponPartsOpened ties it together: it holds indexes into the weapon's part list, is saved on
 * every change and decides what is still to be won.
 */
#include "game/progression/ChestRoom.h"

#include "engine/content/Instantiate.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/SaveTransaction.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/SoundsHolder.h"
#include "game/common/MathHelper.h"
#include "game/progression/ChestItem.h"
#include "game/progression/GameControl.h"
#include "game/progression/ProgressStore.h"
#include "game/progression/SaveKeys.h"
#include "game/ui/UISpawner.h"
#include "game/weapons/WeaponConfig.h"
#include "game/weapons/WeaponData.h"
#include "game/weapons/WeaponsController.h"
#include "sdk/Haptics.h"

#include <algorithm>
#include <fmt/format.h>

namespace Gameplay
{
using StaticData::SaveKeys;

void ChestRoom::Describe(Engine::TypeBuilder<ChestRoom>& type)
{
    type.Name("ChestRoom")
        .Field("weaponBG", &ChestRoom::weaponBG)
        .Required()
        .Field("weaponPartPrefab", &ChestRoom::weaponPartPrefab)
        .Required()
        .Field("chestItems", &ChestRoom::chestItems)
        .Field("minMaxMoneyReward", &ChestRoom::minMaxMoneyReward)
        .Check(&CheckContent);
}

void ChestRoom::CheckContent(const ChestRoom& room, Engine::ReadContext& context)
{
    if (room.chestItems.size() < static_cast<std::size_t>(PartChests))
        context.ErrorAt(fmt::format("{}/chestItems", context.Pointer()),
                        fmt::format("a chest room needs at least {} chests, {} are listed", PartChests,
                                    room.chestItems.size()));
    if (room.minMaxMoneyReward.x > room.minMaxMoneyReward.y)
        context.ErrorAt(fmt::format("{}/minMaxMoneyReward", context.Pointer()),
                        "the smallest money reward is larger than the largest");
}

bool ChestRoom::ChestAvailable() const
{
    // Empty references count as no chest, so a room with an empty list reports false.
    return std::any_of(chestItems.begin(), chestItems.end(),
                       [](const Engine::Ref<ChestItem>& chest) { return chest && !chest->Opened(); });
}

bool ChestRoom::RewardsPending() const
{
    // Both stages are asked, because the reward that brings the last part ends its own call and
    // leaves only _completeCall running.
    return _completeCall.IsActive() || std::any_of(_pendingRewards.begin(), _pendingRewards.end(),
                                                   [](const Engine::Tween& call) { return call.IsActive(); });
}

void ChestRoom::OnCreate()
{
    const Engine::SaveStore& store = Controls::ProgressStore::Of(*this);
    // The members' initial values serve as defaults, so a player without a save keeps index -1,
    // which GetWeapon reads as "nothing chosen yet".
    _weaponCategory = store.Load(SaveKeys::ChestsWeaponCategory, _weaponCategory);
    _weaponIndex = store.Load(SaveKeys::ChestsWeaponIndex, _weaponIndex);
    _weaponPartsOpened = store.Load(SaveKeys::ChestsWeaponParts, _weaponPartsOpened);
}

void ChestRoom::Start()
{
    GetWeapon();
    SetupChests();
    SetupWeaponFill();
    if (UI::UISpawner* ui = UI::UISpawner::Instance.Get())
        ui->ShowChestScreen();
    for (const Engine::Ref<ChestItem>& chest : chestItems)
        if (ChestItem* item = chest.Get())
        {
            item->OnSelected.Subscribe(this, &ChestRoom::ChestSelected);
            // Remembers exactly the chests subscribed to, so that OnDestroy undoes those even if
            // the public chestItems list has changed since.
            _listened.push_back(chest);
        }
}

void ChestRoom::OnDestroy()
{
    for (const Engine::Ref<ChestItem>& chest : _listened)
        if (ChestItem* item = chest.Get())
            item->OnSelected.Unsubscribe(this, &ChestRoom::ChestSelected);
    _listened.clear();
    // The delayed calls capture this and must not outlive the room. Killing them here hands
    // nothing out; FinishPendingRewards has to run earlier for that.
    for (Engine::Tween& call : _pendingRewards)
        call.Kill();
    _completeCall.Kill();
}

// --- the weapon being assembled ---

void ChestRoom::GetWeapon()
{
    Controls::WeaponsController* weapons = Controls::WeaponsController::Instance.Get();
    if (!weapons)
        return;
    if (_weaponIndex != -1)
    {
        auto* items = weapons->GetItemsByCategory(_weaponCategory);
        if (items && _weaponIndex >= 0 && _weaponIndex < static_cast<int>(items->size()))
        {
            _weaponConfig = &(*items)[static_cast<std::size_t>(_weaponIndex)];
            // A saved weapon is kept only while it is locked. One unlocked since, by its last part
            // or in another way, falls through to a new choice.
            if (!_weaponConfig->unlocked)
                return;
        }
        else
        {
            // A catalogue that shrank since the save: choose again.
            Engine::Log::Warning("ChestRoom: saved weapon {} of category {} no longer exists", _weaponIndex,
                                 static_cast<int>(_weaponCategory));
        }
    }
    GetNewWeapon();
}

void ChestRoom::GetNewWeapon()
{
    Controls::WeaponsController* weapons = Controls::WeaponsController::Instance.Get();
    _weaponConfig = weapons ? weapons->GetNextLocked() : nullptr;
    if (!_weaponConfig || !_weaponConfig->data)
    {
        // With no weapon, WeaponComplete returns true, so every chest of the visit pays money.
        _weaponConfig = nullptr;
        return;
    }
    _weaponCategory = _weaponConfig->data->category;
    const auto* items = weapons->GetItemsByCategory(_weaponCategory);
    // Works only because the config lives inside this very list: an element three places after
    // data() gives index 3. A pointer to a copy would give a meaningless number.
    _weaponIndex = static_cast<int>(_weaponConfig - items->data());
    // Promised here and chosen here, or neither: a weapon taken off the level
    // rewards but never chosen would be won nowhere.
    Engine::SaveTransaction choice(Controls::ProgressStore::Of(*this));
    _weaponConfig->DisableAsReward();
    SaveChoice();
}

void ChestRoom::SaveChoice()
{
    Engine::SaveStore& store = Controls::ProgressStore::Of(*this);
    store.Save(SaveKeys::ChestsWeaponCategory, _weaponCategory);
    store.Save(SaveKeys::ChestsWeaponIndex, _weaponIndex);
}

void ChestRoom::SaveParts()
{
    Controls::ProgressStore::Of(*this).Save(SaveKeys::ChestsWeaponParts, _weaponPartsOpened);
}

void ChestRoom::SetupChests()
{
    const int count = static_cast<int>(chestItems.size());
    // Fewer chests than part chests could never draw distinct ones; content
    // validation asks for enough, and a short room just has fewer part chests.
    if (count < PartChests)
        Engine::Log::Error("ChestRoom: {} chests, at least {} are needed", count, PartChests);
    for (int slot = 0; slot < PartChests && slot < count; ++slot)
    {
        // Draws again until the index differs from those in earlier slots: if slot 0 got chest 3,
        // slot 1 rejects 3 and accepts any other. The search stops at the current slot, and slot <
        // count guarantees that an unused chest is left, so the loop can end.
        int index = 0;
        do
            index = GetEngine().random.Range(0, count);
        while (std::find(_chestsWithPart.begin(), _chestsWithPart.begin() + slot, index) !=
               _chestsWithPart.begin() + slot);
        _chestsWithPart[static_cast<std::size_t>(slot)] = index;
    }
}

void ChestRoom::SetupWeaponFill()
{
    Engine::SpriteRenderer* background = weaponBG.Get();
    if (!background || !_weaponConfig || !_weaponConfig->data)
        return;
    background->sprite = _weaponConfig->data->skin.iconOutline;
    const auto& parts = _weaponConfig->data->weaponParts;
    // Pictures are added in the order of the weapon's parts, so a part's number is also its place
    // in _weaponParts, which SpawnWeaponPart relies on. WeaponParts() counts these pictures: if
    // the first one fails to spawn, the total is 0 and the room pays only money.
    _weaponParts.reserve(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        Engine::SpriteRenderer* picture =
            Engine::Instantiate(GetEngine(), weaponPartPrefab, &background->GetTransform());
        if (!picture)
        {
            Engine::Log::Error("ChestRoom: the weapon part template is missing");
            return;
        }
        picture->sprite = parts[i].part;
        picture->GetTransform().SetLocalPosition(parts[i].position);
        const bool found = std::find(_weaponPartsOpened.begin(), _weaponPartsOpened.end(),
                                     static_cast<int>(i)) != _weaponPartsOpened.end();
        picture->GetSceneObject().SetActive(found);
        _weaponParts.emplace_back(picture);
    }
}

// --- opening ---

int ChestRoom::IndexOf(const ChestItem* item) const
{
    for (std::size_t i = 0; i < chestItems.size(); ++i)
        if (chestItems[i].Get() == item)
            return static_cast<int>(i);
    return -1;
}

void ChestRoom::ChestSelected(ChestItem* item)
{
    Sdk::Haptics::Play(Sdk::HapticType::Selection);
    Controls::GameControl* game = Controls::GameControl::Instance.Get();
    // Without a key the tap still gives its haptic tick, but no chest opens.
    if (!item || !game || game->KeysCollected() == 0)
        return;
    item->Open();
    game->UseKey();
    // The reward comes half a second later and looks the chest up again through this Ref; if the
    // chest is gone by then, nothing is spawned.
    const Engine::Ref<ChestItem> chest(item);
    // Finished calls are dropped so that a long visit (keys bought again and
    // again) keeps a short list.
    std::erase_if(_pendingRewards, [](const Engine::Tween& call) { return !call.IsActive(); });
    _pendingRewards.push_back(GetEngine()
                                  .Tweens()
                                  .DelayedCall(0.5f,
                                               [this, chest]
                                               {
                                                   if (ChestItem* opened = chest.Get())
                                                       SpawnReward(opened);
                                               })
                                  .SetTarget(this));
    // Listeners run when the key is already spent but the reward is still pending.
    OnChestOpen.Raise();
}

bool ChestRoom::WeaponComplete() const
{
    // Completion empties the found parts, so the unlock is what tells a
    // weapon finished in this visit from a fresh one.
    return !_weaponConfig || _weaponConfig->unlocked || OpenedWeaponParts() >= WeaponParts();
}

void ChestRoom::SpawnReward(ChestItem* item)
{
    const int index = IndexOf(item);
    const bool partChest =
        std::find(_chestsWithPart.begin(), _chestsWithPart.end(), index) != _chestsWithPart.end();
    // Testing completion first also protects SpawnWeaponPart, whose draw would never end if no
    // part were missing.
    if (WeaponComplete() || !partChest)
        SpawnMoneyReward(*item);
    else
        SpawnWeaponPart(*item);
}

void ChestRoom::SpawnMoneyReward(ChestItem& chest)
{
    const float amount = Helpers::MathHelper::TwoPointDecimal(
        GetEngine().random.Range(minMaxMoneyReward.x, minMaxMoneyReward.y));
    if (SoundsHolder* sounds = SoundsHolder::Instance.Get())
        SoundsHolder::Play(sounds->coinsCollect);
    // The room does not credit the money itself; the listeners get the amount and the chest it
    // came from.
    OnMoneyReward.Raise(amount, &chest.GetSceneObject());
}

void ChestRoom::SpawnWeaponPart(ChestItem& item)
{
    const int total = WeaponParts();
    int part = 0;
    // Repeats until it hits a missing part: of four parts with 0 and 2 found, only 1 or 3 is
    // accepted.
    do
        part = GetEngine().random.Range(0, total);
    while (std::find(_weaponPartsOpened.begin(), _weaponPartsOpened.end(), part) != _weaponPartsOpened.end());
    _weaponPartsOpened.push_back(part);
    // Saved before the picture starts to fly, so leaving during the animation does not cost the
    // player the part.
    SaveParts();

    Engine::SpriteRenderer* picture = _weaponParts[static_cast<std::size_t>(part)].Get();
    Engine::SpriteRenderer* background = weaponBG.Get();
    if (picture && background)
    {
        // A copy flies while the original stays as the marker of the goal. Both have the
        // background as parent, so the copy can start at the chest's world position and still land
        // exactly on the original's local position.
        Engine::SceneObject* flying =
            Engine::Instantiate(picture->GetSceneObject(), &background->GetTransform());
        Engine::Transform& t = flying->GetTransform();
        t.SetPositionAndRotation(item.GetTransform().GetPosition(), picture->GetTransform().GetRotation());
        // The picture of a part not yet found was left inactive by SetupWeaponFill, so its copy
        // has to be switched on.
        flying->SetActive(true);
        GetEngine().Tweens().LocalMove(t, picture->GetTransform().GetLocalPosition(), 0.5f).SetDelay(0.5f);
    }
    OnPartReward.Raise(static_cast<float>(OpenedWeaponParts()), static_cast<float>(total));
    // Two seconds let the part arrive first: it waits 0.5 seconds and flies for 0.5, which leaves
    // one second to see the full outline.
    if (OpenedWeaponParts() >= total)
        _completeCall =
            GetEngine().Tweens().DelayedCall(2.0f, [this] { OnCompleteWeapon(); }).SetTarget(this);
}

void ChestRoom::OnCompleteWeapon()
{
    if (Engine::SpriteRenderer* background = weaponBG.Get())
        GetEngine().Tweens().PunchScale(background->GetTransform(), glm::vec3(0.2f), 0.5f, 10, 1.0f);
    {
        // Owned and its parts cleared, or neither: parts left over from an
        // owned weapon would count for the next one.
        Engine::SaveTransaction completion(Controls::ProgressStore::Of(*this));
        if (Controls::WeaponsController* weapons = Controls::WeaponsController::Instance.Get())
            weapons->UnlockItem(_weaponCategory, _weaponIndex);
        // The saved category and index stay as they are. On the next visit GetWeapon finds that
        // weapon unlocked and picks another, which then starts with no parts.
        _weaponPartsOpened.clear();
        SaveParts();
    }
    // Raised after the block, so the transaction object is already gone when listeners run.
    OnWeaponComplete.Raise();
}

void ChestRoom::FinishPendingRewards()
{
    // Completing a reward may start the weapon's completion: rewards first.
    for (std::size_t i = 0; i < _pendingRewards.size(); ++i)
        _pendingRewards[i].Kill(true);
    _pendingRewards.clear();
    // If a reward completed above brought the last part, it has just set this call; completing it
    // now unlocks the weapon without the two-second wait.
    _completeCall.Kill(true);
}
} // namespace Gameplay
