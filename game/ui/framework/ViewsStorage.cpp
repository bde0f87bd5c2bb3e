/*
 * Binds the catalogue's list of screen templates to the field name it has in content.
 */
#include "game/ui/framework/ViewsStorage.h"

#include "engine/content/TypeRegistry.h"
#include "game/ui/framework/AnimatedScreen.h"

namespace Module::Ui
{
void ViewsStorage::Describe(Engine::TypeBuilder<ViewsStorage>& type)
{
    type.Name("ViewsStorage").Field("animatorScreens", &ViewsStorage::animatorScreens);
}
} // namespace Module::Ui
