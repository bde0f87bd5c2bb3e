/*
 * Drives the chest room screen: it reacts to the room's events with key icons, reward effects and
 * part progress, and decides when the player may leave or watch an ad for more keys. Start
 * subscribes to the room and to the money holder. A money reward is shown at once but reaches the
 * balance only after CreditDelay, through a delayed call kept in _credits. Closing pays out what
 * is still waiting, then unsubscribes, hides the screen and hands control to GameControl, in that
 * order.
 */
#include "game/ui/screens/ChestScreen.h"

#include "engine/camera/Camera.h"
#include "engine/content/Instantiate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/UiParticleEmitter.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/FloatToUiExtension.h"
#include "game/common/TransformPositionExtensions.h"
#include "game/progression/ChestRoom.h"
#include "game/progression/GameControl.h"
#include "game/progression/GameLabels.h"
#include "game/progression/MoneyHolder.h"
#include "game/toolkit/KorrinToolKit.h"
#include "game/ui/AdditionalScreenKeys.h"
#include "game/ui/screens/ChestRewardUI.h"
#include "game/ui/widgets/ProgressStepUI.h"
#include "sdk/Haptics.h"
#include "sdk/Reachability.h"

namespace UI
{
// Required applies to the field named just before it. The keys list goes without it, and
// OnChestOpen checks the list's size before indexing.
void ChestScreen::Describe(Engine::TypeBuilder<ChestScreen>& type)
{
    type.Name("ChestScreen")
        .Base<Module::Ui::AnimatedScreen>()
        .Field("moneyCounter", &ChestScreen::moneyCounter)
        .Required()
        .Field("closeBtn", &ChestScreen::closeBtn)
        .Required()
        .Field("completedLabel", &ChestScreen::completedLabel)
        .Required()
        .Field("getKeysBtn", &ChestScreen::getKeysBtn)
        .Required()
        .Field("keysHolder", &ChestScreen::keysHolder)
        .Required()
        .Field("keys", &ChestScreen::keys)
        .Field("coinsAttractor", &ChestScreen::coinsAttractor)
        .Required()
        .Field("chestRewardPrefab", &ChestScreen::chestRewardPrefab)
        .Required()
        .Field("partsFillHolder", &ChestScreen::partsFillHolder)
        .Required()
        .Field("partsFill", &ChestScreen::partsFill)
        .Required()
        .Field("partsCounter", &ChestScreen::partsCounter)
        .Required();
}

namespace
{
void SetShown(const Engine::Ref<Engine::SceneObject>& object, bool shown)
{
    if (Engine::SceneObject* o = object.Get())
        o->SetActive(shown);
}

void SetShown(const Engine::Ref<Engine::Button>& button, bool shown)
{
    if (Engine::Button* b = button.Get())
        b->GetSceneObject().SetActive(shown);
}
} // namespace

std::string_view ChestScreen::ScreenKey() const
{
    return StaticData::AdditionalScreenKeys::ChestsScreen;
}

void ChestScreen::InitializeButtons()
{
    // Clears earlier connections so that a repeated call does not leave two handlers on a button.
    DeinitializeButtons();
    if (Engine::Button* close = closeBtn.Get())
        _closeClick = close->onClick.Subscribe([this] { OnCloseBtnClick(); });
    if (Engine::Button* get = getKeysBtn.Get())
        _getKeysClick = get->onClick.Subscribe([this] { OnGetKeysBtnClick(); });
}

void ChestScreen::DeinitializeButtons()
{
    _closeClick.Disconnect();
    _getKeysClick.Disconnect();
}

void ChestScreen::Start()
{
    Controls::GameControl* game = Controls::GameControl::Instance.Get();
    _chestRoom = game ? game->ChestRoom() : nullptr;
    _camera = Engine::Camera::Main(GetEngine());

    Controls::MoneyHolder* money = Controls::MoneyHolder::Instance.Get();
    ShowMoney(money ? money->Money() : 0.0f);
    // Both buttons start hidden; OnChestOpen brings them in once the keys or the chests run out.
    SetShown(getKeysBtn, false);
    SetShown(closeBtn, false);
    Gameplay::ChestRoom* room = _chestRoom.Get();
    if (room)
        ShowParts(static_cast<float>(room->OpenedWeaponParts()), static_cast<float>(room->WeaponParts()));

    // The pairs of event and method subscribed from here on must match those in Unsubscribe, or a
    // handler stays registered after the screen is gone.
    if (money)
        money->OnMoneyUpdate.Subscribe(this, &ChestScreen::ShowMoney);
    if (room)
    {
        room->OnChestOpen.Subscribe(this, &ChestScreen::OnChestOpen);
        room->OnMoneyReward.Subscribe(this, &ChestScreen::OnMoneyReward);
        room->OnPartReward.Subscribe(this, &ChestScreen::ShowParts);
        room->OnWeaponComplete.Subscribe(this, &ChestScreen::OnWeaponComplete);
    }
    else
    {
        // Nothing to open: the player must still be able to go on.
        Engine::Log::Error("ChestScreen: shown without a chest room");
        SetShown(closeBtn, true);
    }
    // Set even without a room, because the money subscription may exist and has to be removed.
    _subscribed = true;
}

void ChestScreen::OnDestroy()
{
    // Cancels credits that are still waiting. After a normal close the list is already empty,
    // since OnCloseBtnClick has paid it out and cleared it.
    for (Credit& credit : _credits)
        credit.call.Kill();
    Unsubscribe();
    DeinitializeButtons();
    AnimatedScreen::OnDestroy();
}

void ChestScreen::Unsubscribe()
{
    // Closing and destruction both come through here; the flag makes the second call return at
    // once.
    if (!_subscribed)
        return;
    _subscribed = false;
    if (Controls::MoneyHolder* money = Controls::MoneyHolder::Instance.Get())
        money->OnMoneyUpdate.Unsubscribe(this, &ChestScreen::ShowMoney);
    if (Gameplay::ChestRoom* room = _chestRoom.Get())
    {
        room->OnChestOpen.Unsubscribe(this, &ChestScreen::OnChestOpen);
        room->OnMoneyReward.Unsubscribe(this, &ChestScreen::OnMoneyReward);
        room->OnPartReward.Unsubscribe(this, &ChestScreen::ShowParts);
        room->OnWeaponComplete.Unsubscribe(this, &ChestScreen::OnWeaponComplete);
    }
}

// Money already shown to the player but not yet in the balance. Credits that have fired stay in
// the list until the next reward or the close, hence the test: with 50 paid and 30 waiting the
// result is 30.
float ChestScreen::PendingMoney() const
{
    float pending = 0.0f;
    for (const Credit& credit : _credits)
        if (credit.call.IsActive())
            pending += credit.amount;
    return pending;
}

void ChestScreen::ShowMoney(float money)
{
    if (Engine::Text* text = moneyCounter.Get())
        text->text = Module::Utils::FloatToUiExtension::ToUiFormat(money);
}

void ChestScreen::ShowParts(float count, float total)
{
    if (Engine::Text* text = partsCounter.Get())
        text->text = StaticData::GameLabels::WeaponPartsCollected(count, total);
    // 3 parts of 4 fill the bar to 0.75. A total of zero gives an empty bar instead of a division
    // by zero.
    if (Engine::Image* fill = partsFill.Get())
        fill->SetFillAmount(total > 0.0f ? count / total : 0.0f);
}

void ChestScreen::OnChestOpen()
{
    const Controls::GameControl* game = Controls::GameControl::Instance.Get();
    const Gameplay::ChestRoom* room = _chestRoom.Get();
    if (!game || !room)
        return;
    // The key count doubles as the index of the icon to switch off: a count of 2 turns off
    // keys[2], the third icon, and a count of 0 the first. A count outside the list changes no
    // icon.
    const int spent = game->KeysCollected();
    if (spent >= 0 && spent < static_cast<int>(keys.size()))
        if (ProgressStepUI* icon = keys[static_cast<std::size_t>(spent)].Get())
            icon->Activate(false);
    // Chests remain but no keys: the ad button replaces the key icons, and the player may also
    // leave. While both keys and chests remain, neither branch runs and the buttons stay as they
    // are.
    if (room->ChestAvailable() && spent == 0)
    {
        SetShown(getKeysBtn, true);
        SetShown(keysHolder, false);
        SetShown(closeBtn, true);
    }
    else if (!room->ChestAvailable())
    {
        // Every chest is open: nothing is left to buy keys for, and the
        // player still needs a way out.
        SetShown(getKeysBtn, false);
        SetShown(closeBtn, true);
    }
}

// Plays the coin burst, pops up the amount label and schedules the credit. The visual parts are
// each skipped when something they need is missing, but the credit is scheduled in every case.
void ChestScreen::OnMoneyReward(float amount, Engine::SceneObject* chest)
{
    const Engine::Camera* view = _camera.Get();
    if (Engine::UiParticleEmitter* burst = coinsAttractor.Get())
    {
        if (view && chest)
        {
            const glm::vec3 screen = view->WorldToScreenPoint(chest->GetTransform().GetPosition());
            // Only a positive depth moves the burst to the chest; otherwise it plays from where it
            // was last placed.
            if (screen.z > 0.0f)
                burst->PlaceAtScreenPoint({screen.x, screen.y});
        }
        // Aims the particles at the middle of the money counter on screen.
        if (burst->hasAttractor)
            if (const Engine::Text* counter = moneyCounter.Get())
                if (const auto* rect = counter->GetComponent<Engine::RectTransform>())
                    burst->attractor = rect->GetScreenRect().Center();
        burst->Play();
    }
    if (chestRewardPrefab && chest)
        if (ChestRewardUI* label = Engine::Instantiate(GetEngine(), chestRewardPrefab, &GetTransform()))
        {
            // Without a camera or canvas the label keeps the prefab's position but still shows its
            // amount.
            const Engine::Canvas* canvas = mainCanvas.Get();
            if (view && canvas)
            {
                const glm::vec3 at = Utils::TransformPositionExtensions::WorldToUiPosition(
                    chest->GetTransform().GetPosition(), *view, *canvas);
                if (Engine::RectTransform* rect = label->rectTransform.Get())
                    rect->anchoredPosition = {at.x, at.y};
            }
            label->SetReward(amount);
        }
    // Drops credits that have already fired, so the list does not grow with every chest.
    std::erase_if(_credits, [](const Credit& credit) { return !credit.call.IsActive(); });
    _credits.push_back({amount, GetEngine()
                                    .Tweens()
                                    .DelayedCall(CreditDelay,
                                                 [amount]
                                                 {
                                                     // The holder is looked up when the call fires, and
                                                     // the amount is captured by value, so the callback
                                                     // does not touch the screen.
                                                     if (auto* money = Controls::MoneyHolder::Instance.Get())
                                                         money->Add(amount);
                                                 })
                                    .SetTarget(this)});
}

void ChestScreen::OnWeaponComplete()
{
    // The label takes the place of the parts bar, which has nothing left to count.
    SetShown(completedLabel, true);
    SetShown(partsFillHolder, false);
}

void ChestScreen::OnCloseBtnClick()
{
    // A second click must not report the room as passed twice.
    if (_passed)
        return;
    _passed = true;
    // What the player was shown must be theirs before the level moves on
    // (moving on kills every pending call).
    if (Gameplay::ChestRoom* room = _chestRoom.Get())
        room->FinishPendingRewards();
    // Kill(true) completes a waiting call now, so its money is added before the level moves on.
    // This comes after FinishPendingRewards because a money reward raised there still passes
    // through OnMoneyReward and adds a credit. The loop goes by index and rereads the size, so it
    // holds even if the list grows meanwhile.
    for (std::size_t i = 0; i < _credits.size(); ++i)
        _credits[i].call.Kill(true);
    _credits.clear();
    // Kept until after the payout, so the counter can still follow the money added above.
    Unsubscribe();
    HideImmediately();
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
        game->ChestRoomPassed();
    Sdk::Haptics::Play(Sdk::HapticType::Selection);
}

void ChestScreen::OnGetKeysBtnClick()
{
    auto& toolkit = Korrin::KorrinToolKit::Runtime::KorrinToolKit::Instance();
    // Without a connection or a ready ad manager the click does nothing, and the button stays for
    // another try.
    if (!Sdk::Reachability::IsReachable() || !toolkit.wasInitialized() || !toolkit.adManager())
        return;
    // The ad may outlive the screen: its reward then reaches nobody.
    const Engine::Ref<ChestScreen> self(this);
    toolkit.adManager()->ShowRewardedAd(
        RewardPlacement,
        [self]
        {
            ChestScreen* screen = self.Get();
            if (!screen)
                return;
            Engine::Log::Info("RW complete started");
            screen->GetNewKeys();
            Engine::Log::Info("RW complete finish");
        },
        [] {});
}

// Runs when the ad's reward arrives. It refills the keys, lights all the icons and swaps the ad
// button back for the key holder. The close button, shown by OnChestOpen, is left visible, so the
// player can still leave without using the new keys.
void ChestScreen::GetNewKeys()
{
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
        game->ResetKeys();
    for (const Engine::Ref<ProgressStepUI>& key : keys)
        if (ProgressStepUI* icon = key.Get())
            icon->Activate(true);
    SetShown(keysHolder, true);
    SetShown(getKeysBtn, false);
}
} // namespace UI
