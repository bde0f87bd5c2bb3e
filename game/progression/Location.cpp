/*
 * Registers the icon and title fields, so a location template can carry both.
 */
#include "game/progression/Location.h"

#include "engine/content/TypeRegistry.h"

namespace Controls
{
void Location::Describe(Engine::TypeBuilder<Location>& type)
{
    type.Name("Location").Field("icon", &Location::icon).Field("title", &Location::title);
}
} // namespace Controls
