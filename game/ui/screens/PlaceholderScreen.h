#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/framework/AnimatedScreen.h"

#include <string>
#include <vector>

namespace Engine
{
class Button;
template <typename T> struct TypeBuilder;
template <typename E> struct EnumBuilder;
} // namespace Engine

namespace UI
{
// What a button of a stand-in screen does.
enum class PlaceholderAction
{
    HideImmediately,
    Hide,
    ShowPause,
    ShowSettings,
    HideSettings,
    ShowInventory,
    HideInventory,
    // The level-end flow: each leaves the screen and tells the game controller.
    WinNext,
    UnlockContinue,
    UpgradesClose,
    ChestsClose,
    LoseRetry,
    PauseResume,
    PauseHome,
};
void Describe(Engine::EnumBuilder<PlaceholderAction>& type);

// A stand-in screen: a titled panel whose buttons run simple router actions,
// so the screen flow runs before each screen has its own component. The key
// is content, so one class serves every stand-in template.
class PlaceholderScreen : public Module::Ui::AnimatedScreen
{
public:
    struct ButtonAction
    {
        static void Describe(Engine::TypeBuilder<ButtonAction>& type);

        Engine::Ref<Engine::Button> button;
        PlaceholderAction action = PlaceholderAction::HideImmediately;
    };

    static void Describe(Engine::TypeBuilder<PlaceholderScreen>& type);

    std::string screenKey;
    std::vector<ButtonAction> buttons;
    // The pause stand-in freezes the game while it is up.
    bool pauseGameOnStart = false;

    void Start() override;

    std::string_view ScreenKey() const override { return screenKey; }
    void OnDataSet(const std::any&) override {}
    void InitializeButtons() override;
    void DeinitializeButtons() override;

    // Runs what a button of this kind does.
    void Run(PlaceholderAction action);

private:
    std::vector<Engine::Connection> _clicks;
};
} // namespace UI
