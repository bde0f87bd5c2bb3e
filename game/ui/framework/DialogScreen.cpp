/*
 * Fills a message box from a record that arrives as untyped data, and closes it from its button.
 * The button methods attach and detach the click handler as a pair, and a click only asks the base
 * screen to hide.
 */
#include "game/ui/framework/DialogScreen.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/DialogScreenSettings.h"
#include "game/ui/framework/ModuleScreenKey.h"

namespace Module::Ui
{
void DialogScreen::Describe(Engine::TypeBuilder<DialogScreen>& type)
{
    type.Name("DialogScreen")
        .Base<AnimatedScreen>()
        .Field("headerText", &DialogScreen::headerText)
        .Field("bodyText", &DialogScreen::bodyText)
        .Field("closeButton", &DialogScreen::closeButton);
}

std::string_view DialogScreen::ScreenKey() const
{
    return ModuleScreenKey::Dialog;
}

void DialogScreen::OnDataSet(const std::any& value)
{
    // The pointer form of any_cast gives null instead of throwing, for an empty value as well as a
    // wrong type. Such a dialog therefore keeps the texts it already has, and only the warning
    // tells of it.
    const auto* settings = std::any_cast<DialogScreenSettings::Data>(&value);
    if (!settings)
    {
        Engine::Log::Warning(
            "[Module.Ui] Data for {} excepted to be as {}. Please, ensure you sent correct data type",
            "DialogScreen", "DialogScreenSettings.Data");
        return;
    }
    if (headerText)
        headerText->text = settings->headerText;
    if (bodyText)
        bodyText->text = settings->bodyText;
}

void DialogScreen::InitializeButtons()
{
    if (closeButton)
        closeButton->onClick.Subscribe(this, &DialogScreen::OnCloseClick);
}

void DialogScreen::DeinitializeButtons()
{
    if (closeButton)
        closeButton->onClick.Unsubscribe(this, &DialogScreen::OnCloseClick);
}

void DialogScreen::OnCloseClick()
{
    Hide();
}
} // namespace Module::Ui
