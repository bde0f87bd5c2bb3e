#pragma once

#include "engine/core/Ref.h"
#include "game/ui/framework/AnimatedScreen.h"

namespace Engine
{
class Button;
class Text;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace Module::Ui
{
// A message box: a header and a body from the dialog settings record it is
// shown with, and a close button.
class DialogScreen : public AnimatedScreen
{
public:
    static void Describe(Engine::TypeBuilder<DialogScreen>& type);

    Engine::Ref<Engine::Text> headerText;
    Engine::Ref<Engine::Text> bodyText;
    Engine::Ref<Engine::Button> closeButton;

    std::string_view ScreenKey() const override;
    void OnDataSet(const std::any& value) override;
    void InitializeButtons() override;
    void DeinitializeButtons() override;

private:
    void OnCloseClick();
};
} // namespace Module::Ui
