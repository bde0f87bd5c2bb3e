/*
 * Gives the loading screen its content type name and the key it is shown by; the rest comes from
 * AnimatedScreen.
 */
#include "game/ui/framework/LoadingScreen.h"

#include "engine/content/TypeRegistry.h"
#include "game/ui/framework/ModuleScreenKey.h"

namespace Module::Ui
{
void LoadingScreen::Describe(Engine::TypeBuilder<LoadingScreen>& type)
{
    type.Name("LoadingScreen").Base<AnimatedScreen>();
}

std::string_view LoadingScreen::ScreenKey() const
{
    return ModuleScreenKey::Loading;
}
} // namespace Module::Ui
