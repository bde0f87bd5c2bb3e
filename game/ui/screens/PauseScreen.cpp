/*
 * Pauses the game through GameControl when the screen starts and lifts the pause again from either
 * button. InitializeButtons wires the two clicks and keeps their connections, which
 * DeinitializeButtons drops, also when the screen is destroyed. Resume then hides the screen,
 * while Home first asks for an interstitial ad and ends by restarting through LevelHandler.
 */
#include "game/ui/screens/PauseScreen.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/combat/SoundsHolder.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelHandler.h"
#include "game/toolkit/KorrinToolKit.h"
#include "game/ui/framework/ModuleScreenKey.h"
#include "sdk/Haptics.h"

namespace UI
{
void PauseScreen::Describe(Engine::TypeBuilder<PauseScreen>& type)
{
    type.Name("PauseScreen")
        .Base<Module::Ui::AnimatedScreen>()
        .Field("resumeBtn", &PauseScreen::resumeBtn)
        .Field("homeBtn", &PauseScreen::homeBtn);
}

std::string_view PauseScreen::ScreenKey() const
{
    return Module::Ui::ModuleScreenKey::PauseScreen;
}

void PauseScreen::InitializeButtons()
{
    // Drops the old connections first, so that a second call cannot leave a button wired twice.
    DeinitializeButtons();
    if (Engine::Button* resume = resumeBtn.Get())
        _resumeClick = resume->onClick.Subscribe([this] { OnResumeBtnClick(); });
    if (Engine::Button* home = homeBtn.Get())
        _homeClick = home->onClick.Subscribe([this] { OnHomeBtnClick(); });
}

void PauseScreen::DeinitializeButtons()
{
    _resumeClick.Disconnect();
    _homeClick.Disconnect();
}

void PauseScreen::Start()
{
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
        game->PauseGame();
}

void PauseScreen::OnDestroy()
{
    // The click handlers capture this, so they are cut before the base class does its own
    // teardown.
    DeinitializeButtons();
    AnimatedScreen::OnDestroy();
}

void PauseScreen::OnResumeBtnClick()
{
    Sdk::Haptics::Play(Sdk::HapticType::Selection);
    if (Gameplay::SoundsHolder* sounds = Gameplay::SoundsHolder::Instance.Get())
        Gameplay::SoundsHolder::Play(sounds->click);
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
        game->ResumeGame();
    Hide();
}

void PauseScreen::OnHomeBtnClick()
{
    auto& toolkit = Korrin::KorrinToolKit::Runtime::KorrinToolKit::Instance();
    // The ad needs an initialized toolkit that has an ad manager. Without either the ad is skipped
    // and the restart still goes ahead.
    if (toolkit.wasInitialized() && toolkit.adManager())
        toolkit.adManager()->ShowInterstitialAd(ReturnToMenuPlacement);
    Sdk::Haptics::Play(Sdk::HapticType::Selection);
    // The new level load must not start frozen.
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
        game->ResumeGame();
    if (Controls::LevelHandler* levels = Controls::LevelHandler::Instance.Get())
        levels->Restart();
}
} // namespace UI
