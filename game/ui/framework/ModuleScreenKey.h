#pragma once

namespace Module::Ui
{
// Screen keys the module itself knows; the game reuses some as literal keys.
struct ModuleScreenKey
{
    static constexpr const char* None = "None";
    static constexpr const char* MainMenu = "MainMenu";
    static constexpr const char* Ingame = "Ingame";
    static constexpr const char* Result = "Result";
    static constexpr const char* Transition = "Transition";
    static constexpr const char* Settings = "Settings";
    static constexpr const char* PauseScreen = "PauseScreen";
    static constexpr const char* Dialog = "Dialog";
    static constexpr const char* RateUs = "RateUs";
    static constexpr const char* Loading = "Loading";
};
} // namespace Module::Ui
