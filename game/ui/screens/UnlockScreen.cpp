#include "game/ui/screens/UnlockScreen.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/SaveTransaction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/progression/GameControl.h"
#include "game/progression/ProgressStore.h"
#include "game/toolkit/KorrinToolKit.h"
#include "game/ui/AdditionalScreenKeys.h"
#include "game/weapons/WeaponConfig.h"
#include "game/weapons/WeaponsController.h"
#include "sdk/Haptics.h"
#include "sdk/Reachability.h"

namespace UI
{
void UnlockScreen::Describe(Engine::TypeBuilder<UnlockScreen>& type)
{
    type.Name("UnlockScreen")
        .Base<Module::Ui::AnimatedScreen>()
        .Field("getBtn", &UnlockScreen::getBtn)
        .Field("noThanksBtn", &UnlockScreen::noThanksBtn)
        .Field("weaponIcon", &UnlockScreen::weaponIcon)
        .Field("weaponIconBG", &UnlockScreen::weaponIconBG);
}

std::string_view UnlockScreen::ScreenKey() const
{
    return StaticData::AdditionalScreenKeys::RewardScreen;
}

void UnlockScreen::InitializeButtons()
{
    DeinitializeButtons();
    if (Engine::Button* get = getBtn.Get())
        _getClick = get->onClick.Subscribe([this] { OnGetBtnClick(); });
    if (Engine::Button* thanks = noThanksBtn.Get())
        _thanksClick = thanks->onClick.Subscribe([this] { OnThanksBtnClick(); });
}

void UnlockScreen::DeinitializeButtons()
{
    _getClick.Disconnect();
    _thanksClick.Disconnect();
}

void UnlockScreen::Start()
{
    // The router sets config after showing the screen, so it has to be in place before this runs.
    // Without it both images keep the sprites they already have.
    if (config && config->data)
    {
        if (Engine::Image* icon = weaponIcon.Get())
            icon->sprite = config->data->skin.icon;
        if (Engine::Image* background = weaponIconBG.Get())
            background->sprite = config->data->skin.iconOutline;
    }
    if (Engine::Button* thanks = noThanksBtn.Get())
        thanks->GetSceneObject().SetActive(true);
}

void UnlockScreen::OnDestroy()
{
    DeinitializeButtons();
    AnimatedScreen::OnDestroy();
}

void UnlockScreen::OnGetBtnClick()
{
    Sdk::Haptics::Play(Sdk::HapticType::Selection);
    auto& toolkit = Korrin::KorrinToolKit::Runtime::KorrinToolKit::Instance();
    // The ad needs a network, an initialized toolkit and an ad manager. If one is missing the
    // click does nothing more, and the screen stays up for another try or for No thanks.
    if (!Sdk::Reachability::IsReachable() || !toolkit.wasInitialized() || !toolkit.adManager())
        return;
    // The ad may outlive the screen (a scene change under it): the reward
    // then reaches nobody.
    const Engine::Ref<UnlockScreen> self(this);
    toolkit.adManager()->ShowRewardedAd(
        RewardPlacement,
        [self]
        {
            UnlockScreen* screen = self.Get();
            if (!screen)
                return;
            Engine::Log::Info("RW complete started");
            screen->UnlockSkin();
            Engine::Log::Info("RW complete finish");
        },
        [] {});
}

void UnlockScreen::OnThanksBtnClick()
{
    // Declining the weapon and moving on to the next level commit as one.
    Engine::SaveTransaction decline(Controls::ProgressStore::Of(*this));
    if (config)
        config->DisableAsReward();
    Continue();
    Sdk::Haptics::Play(Sdk::HapticType::Selection);
}

void UnlockScreen::UnlockSkin()
{
    // The weapon, its selection and the way on commit as one: never owned
    // but not in the hands, never paid and then offered again.
    Engine::SaveTransaction unlock(Controls::ProgressStore::Of(*this));
    Controls::WeaponsController* weapons = Controls::WeaponsController::Instance.Get();
    if (config && config->data && weapons)
    {
        weapons->UnlockItem(*config);
        const WeaponCategory category = config->data->category;
        if (const auto* items = weapons->GetItemsByCategory(category))
            for (std::size_t i = 0; i < items->size(); ++i)
                if (&(*items)[i] == config)
                    weapons->SelectItem(category, static_cast<int>(i));
    }
    Continue();
}

void UnlockScreen::Continue()
{
    // A reward that arrives after No thanks (or a second one) must not move
    // the level-end sequence on twice.
    if (_passed)
        return;
    // Set before the calls below, so a call that comes back here while they run returns at once.
    _passed = true;
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
        game->UnlockScreenPassed();
    HideImmediately();
}
} // namespace UI
