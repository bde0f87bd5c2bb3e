#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/framework/AnimatedScreen.h"

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

namespace Engine
{
class Button;
class Image;
class Toggle;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace UI
{
// The sound, haptics and music switches. A switch takes effect at once; the
// three are stored only when the screen is closed.
class SettingsScreen : public Module::Ui::AnimatedScreen
{
public:
    static constexpr float SwitchDuration = 0.2f;

    // One switch: its toggle and the handle that slides between the on
    // place (read from the layout) and its mirror.
    struct SettingUnitUI
    {
        static void Describe(Engine::TypeBuilder<SettingUnitUI>& type);

        Engine::Ref<Engine::Toggle> toggle;
        Engine::Ref<Engine::Image> handle;
        glm::vec2 handlePos{0.0f, 0.0f};
    };

    static void Describe(Engine::TypeBuilder<SettingsScreen>& type);

    Engine::Ref<Engine::Button> closeButton;
    SettingUnitUI sounds;
    SettingUnitUI music;
    SettingUnitUI haptics;
    std::string disabledImg;
    std::string enabledImg;

    std::string_view ScreenKey() const override;
    void OnDataSet(const std::any&) override {}
    void InitializeButtons() override;
    void DeinitializeButtons() override;

    void Start() override;
    void OnDestroy() override;

    void SwitchSound(bool on, float duration);
    void SwitchHaptics(bool on, float duration);
    void SwitchMusic(bool on, float duration);
    void OnCloseBtnClick();

private:
    void Setup();
    // Slides and repaints the handle; the caller applies the switch.
    void MoveHandle(SettingUnitUI& unit, bool on, float duration);

    Engine::Connection _closeClick;
    Engine::Connection _soundChanged;
    Engine::Connection _musicChanged;
    Engine::Connection _hapticsChanged;
};
} // namespace UI
