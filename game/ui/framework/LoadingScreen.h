#pragma once

#include "game/ui/framework/AnimatedScreen.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Module::Ui
{
// The module's loading screen: a plain panel with no buttons or data.
class LoadingScreen : public AnimatedScreen
{
public:
    static void Describe(Engine::TypeBuilder<LoadingScreen>& type);

    std::string_view ScreenKey() const override;
    void OnDataSet(const std::any&) override {}
    void InitializeButtons() override {}
    void DeinitializeButtons() override {}
};
} // namespace Module::Ui
