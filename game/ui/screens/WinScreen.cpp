/*
 * Fills the labels once on Start, then waits for either the Next click or the bar's fill event.
 * Both handlers go through Leave, which lets the first one pass, hides the screen and has OnHide
 * pay the reward and store the bar. The handler then tells the game controller how the screen
 * ended: false for Next, true for a full bar. Payment has to come before that call, because the
 * reward is read from the controller's current level.
 */
#include "game/ui/screens/WinScreen.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/NumberText.h"
#include "engine/storage/SaveTransaction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/FloatToUiExtension.h"
#include "game/progression/GameControl.h"
#include "game/progression/GameLabels.h"
#include "game/progression/LevelHandler.h"
#include "game/progression/LevelSetup.h"
#include "game/progression/MoneyHolder.h"
#include "game/progression/ProgressStore.h"
#include "game/ui/AdditionalScreenKeys.h"
#include "game/ui/screens/NewSkinLoad.h"
#include "sdk/Haptics.h"

namespace UI
{
void WinScreen::Describe(Engine::TypeBuilder<WinScreen>& type)
{
    type.Name("WinScreen")
        .Base<Module::Ui::AnimatedScreen>()
        .Field("moneyCounter", &WinScreen::moneyCounter)
        .Field("keysCounter", &WinScreen::keysCounter)
        .Field("completedLabel", &WinScreen::completedLabel)
        .Field("levelReward", &WinScreen::levelReward)
        .Field("headShotBonus", &WinScreen::headShotBonus)
        .Field("newSkinLoad", &WinScreen::newSkinLoad)
        .Field("nextLevelBtn", &WinScreen::nextLevelBtn);
}

std::string_view WinScreen::ScreenKey() const
{
    return StaticData::AdditionalScreenKeys::WinScreen;
}

void WinScreen::InitializeButtons()
{
    // Dropping the earlier connection first keeps a repeated call from leaving two subscriptions,
    // which would run the handler twice per click.
    DeinitializeButtons();
    if (Engine::Button* next = nextLevelBtn.Get())
        _nextClick = next->onClick.Subscribe([this] { OnNextBtnClick(); });
}

void WinScreen::DeinitializeButtons()
{
    _nextClick.Disconnect();
}

void WinScreen::Start()
{
    FillWidgets();
    if (NewSkinLoad* bar = newSkinLoad.Get())
        _fillComplete = bar->OnFillFullComplete.Subscribe([this] { OnNewSkinFullComplete(); });
}

void WinScreen::OnDestroy()
{
    // Both subscribed lambdas capture this, so their connections are cut before the base class
    // finishes the teardown.
    DeinitializeButtons();
    _fillComplete.Disconnect();
    AnimatedScreen::OnDestroy();
}

// The money shown is the balance before this win, since the reward is added on leaving. Missing
// singletons give 0 money, 0 keys and level index 1.
void WinScreen::FillWidgets()
{
    const Controls::MoneyHolder* money = Controls::MoneyHolder::Instance.Get();
    const Controls::GameControl* game = Controls::GameControl::Instance.Get();
    const Controls::LevelHandler* levels = Controls::LevelHandler::Instance.Get();
    if (Engine::Text* text = moneyCounter.Get())
        text->text = Module::Utils::FloatToUiExtension::ToUiFormat(money ? money->Money() : 0.0f);
    if (Engine::Text* text = keysCounter.Get())
        text->text = Engine::NumberText::Integer(game ? game->KeysCollected() : 0);
    if (Engine::Text* text = completedLabel.Get())
        text->text = StaticData::GameLabels::WinCompleted(levels ? levels->LevelTextIndex() : 1);
    if (Engine::Text* text = levelReward.Get())
        text->text = "+" + Engine::NumberText::Default(LevelReward());
    if (Engine::Text* text = headShotBonus.Get())
        text->text = "+" + Engine::NumberText::Default(HeadShotBonus());
}

// Read once for the label and again for the payment, so currentLevel must still be the won level
// when OnHide runs. Without a controller or level it is 0.
float WinScreen::LevelReward() const
{
    const Controls::GameControl* game = Controls::GameControl::Instance.Get();
    const Controls::LevelSetup* level = game ? game->currentLevel.Get() : nullptr;
    return level ? level->levelReward : 0.0f;
}

float WinScreen::HeadShotBonus() const
{
    const Controls::GameControl* game = Controls::GameControl::Instance.Get();
    return game ? game->HeadShotBonus() : 0.0f;
}

void WinScreen::OnNextBtnClick()
{
    Sdk::Haptics::Play(Sdk::HapticType::Selection);
    // With no screen between this one and the next level, the reward and the
    // advance commit as one: a kill cannot pay a level and then replay it.
    Engine::SaveTransaction leave(Controls::ProgressStore::Of(*this));
    if (!Leave())
        return;
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
        game->WinScreenPassed(false);
}

// Unlike Next, this path opens no transaction of its own: the one in OnHide has ended before the
// controller is called.
void WinScreen::OnNewSkinFullComplete()
{
    if (!Leave())
        return;
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
        game->WinScreenPassed(true);
}

bool WinScreen::Leave()
{
    // Next and a full bar can both come in one frame; the reward is paid and
    // the sequence moved on only once.
    if (_left)
        return false;
    // Set before the calls below, so an event raised from inside them finds the screen already
    // left.
    _left = true;
    if (NewSkinLoad* bar = newSkinLoad.Get())
        bar->Stop();
    _fillComplete.Disconnect();
    HideImmediately();
    OnHide();
    return true;
}

void WinScreen::OnHide()
{
    // The reward and the fill it moved commit together: paid once or not at all.
    Engine::SaveTransaction reward(Controls::ProgressStore::Of(*this));
    // A level reward of 50 and a bonus of 20 add 70 in one call. Without a money holder nothing is
    // added, yet the bar is still stored.
    if (Controls::MoneyHolder* money = Controls::MoneyHolder::Instance.Get())
        money->Add(LevelReward() + HeadShotBonus());
    if (NewSkinLoad* bar = newSkinLoad.Get())
        bar->SaveUnlockState();
}
} // namespace UI
