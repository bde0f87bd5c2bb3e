/*
 * Shows why the level was lost and restarts it on request. Start fills the label from the game
 * controller, and the retry handler is attached by InitializeButtons and detached by
 * DeinitializeButtons. A click asks for an advertisement if one can be shown, then restarts the
 * level.
 */
#include "game/ui/screens/LoseScreen.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/progression/GameControl.h"
#include "game/progression/GameLabels.h"
#include "game/progression/LevelHandler.h"
#include "game/toolkit/KorrinToolKit.h"
#include "game/ui/AdditionalScreenKeys.h"
#include "sdk/Haptics.h"

namespace UI
{
void LoseScreen::Describe(Engine::TypeBuilder<LoseScreen>& type)
{
    type.Name("LoseScreen")
        .Base<Module::Ui::AnimatedScreen>()
        .Field("retryBtn", &LoseScreen::retryBtn)
        .Field("causeLabel", &LoseScreen::causeLabel);
}

std::string_view LoseScreen::ScreenKey() const
{
    return StaticData::AdditionalScreenKeys::LoseScreen;
}

void LoseScreen::InitializeButtons()
{
    // Dropped first, so that a repeated call leaves one handler and a click restarts once.
    DeinitializeButtons();
    if (Engine::Button* retry = retryBtn.Get())
        _retryClick = retry->onClick.Subscribe([this] { OnRetryBtnClick(); });
}

void LoseScreen::DeinitializeButtons()
{
    _retryClick.Disconnect();
}

void LoseScreen::Start()
{
    const Controls::GameControl* game = Controls::GameControl::Instance.Get();
    // Without a game controller the label is emptied, so no sample text from the template remains.
    if (Engine::Text* label = causeLabel.Get())
        label->text = game ? StaticData::GameLabels::LoseCause(game->LoseCause()) : std::string();
}

void LoseScreen::OnDestroy()
{
    DeinitializeButtons();
    AnimatedScreen::OnDestroy();
}

void LoseScreen::OnRetryBtnClick()
{
    Sdk::Haptics::Play(Sdk::HapticType::Selection);
    auto& toolkit = Korrin::KorrinToolKit::Runtime::KorrinToolKit::Instance();
    // An uninitialised toolkit or a missing ad manager skips only the advertisement; the restart
    // below still happens.
    if (toolkit.wasInitialized() && toolkit.adManager())
        toolkit.adManager()->ShowInterstitialAd(LevelFailedPlacement);
    // The restart does not wait for the advertisement.
    if (Controls::LevelHandler* levels = Controls::LevelHandler::Instance.Get())
        levels->Restart();
}
} // namespace UI
