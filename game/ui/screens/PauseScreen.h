#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/framework/AnimatedScreen.h"

#include <string_view>

namespace Engine
{
class Button;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace UI
{
// The pause over the HUD: the game stands still (time scale 0) while it is
// up. Resume plays on; Home restarts the level from its start.
class PauseScreen : public Module::Ui::AnimatedScreen
{
public:
    static void Describe(Engine::TypeBuilder<PauseScreen>& type);

    static constexpr const char* ReturnToMenuPlacement = "return_to_menu";

    Engine::Ref<Engine::Button> resumeBtn;
    Engine::Ref<Engine::Button> homeBtn;

    std::string_view ScreenKey() const override;
    void OnDataSet(const std::any&) override {}
    void InitializeButtons() override;
    void DeinitializeButtons() override;

    void Start() override;
    void OnDestroy() override;

    void OnResumeBtnClick();
    void OnHomeBtnClick();

private:
    Engine::Connection _resumeClick;
    Engine::Connection _homeClick;
};
} // namespace UI
