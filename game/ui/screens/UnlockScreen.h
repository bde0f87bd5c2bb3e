#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/framework/AnimatedScreen.h"

#include <string_view>

namespace Engine
{
class Button;
class Image;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace Weapons
{
class WeaponConfig;
}

namespace UI
{
// Offers the reward weapon once the win screen's bar is full: Get watches a
// rewarded advertisement and, once it is earned, unlocks and selects the
// weapon; No thanks declines it (it stays locked and stays the offer).
// Either way the level-end sequence goes on.
class UnlockScreen : public Module::Ui::AnimatedScreen
{
public:
    static void Describe(Engine::TypeBuilder<UnlockScreen>& type);

    static constexpr const char* RewardPlacement = "Reward";

    // Set by the router right after showing the screen; owned by the weapons
    // controller, which outlives every screen of its level.
    Weapons::WeaponConfig* config = nullptr;
    Engine::Ref<Engine::Button> getBtn;
    Engine::Ref<Engine::Button> noThanksBtn;
    Engine::Ref<Engine::Image> weaponIcon;
    Engine::Ref<Engine::Image> weaponIconBG;

    std::string_view ScreenKey() const override;
    void OnDataSet(const std::any&) override {}
    void InitializeButtons() override;
    void DeinitializeButtons() override;

    void Start() override;
    void OnDestroy() override;

    void OnGetBtnClick();
    void OnThanksBtnClick();

private:
    void UnlockSkin();
    void Continue();

    Engine::Connection _getClick;
    Engine::Connection _thanksClick;
    bool _passed = false;
};
} // namespace UI
