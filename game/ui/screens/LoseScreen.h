#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/framework/AnimatedScreen.h"

#include <string_view>

namespace Engine
{
class Button;
class Text;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace UI
{
// The screen after a lost level: why it was lost, and Retry, the only way on.
class LoseScreen : public Module::Ui::AnimatedScreen
{
public:
    static void Describe(Engine::TypeBuilder<LoseScreen>& type);

    static constexpr const char* LevelFailedPlacement = "On Level Failed";

    Engine::Ref<Engine::Button> retryBtn;
    Engine::Ref<Engine::Text> causeLabel;

    std::string_view ScreenKey() const override;
    void OnDataSet(const std::any&) override {}
    void InitializeButtons() override;
    void DeinitializeButtons() override;

    void Start() override;
    void OnDestroy() override;

    void OnRetryBtnClick();

private:
    Engine::Connection _retryClick;
};
} // namespace UI
