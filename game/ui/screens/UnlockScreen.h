#pragma once

#include "game/ui/screens/PlaceholderScreen.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Weapons
{
class WeaponConfig;
}

namespace UI
{
// The screen that offers the reward weapon once its bar is full. The router
// hands it the weapon right after showing it; for now it is a stand-in panel.
class UnlockScreen : public PlaceholderScreen
{
public:
    static void Describe(Engine::TypeBuilder<UnlockScreen>& type);

    // Owned by the weapons controller, which outlives every screen.
    Weapons::WeaponConfig* config = nullptr;

    std::string_view ScreenKey() const override;
};
} // namespace UI
