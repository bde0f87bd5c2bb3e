/*
 * Pairs each mission list format with the text name that content uses for it.
 */
#include "game/ui/widgets/MissionsUIFormat.h"

#include "engine/content/TypeRegistry.h"

namespace UI
{
void Describe(Engine::EnumBuilder<MissionsUIFormat>& type)
{
    type.Name("MissionsUIFormat")
        .Value("Box", MissionsUIFormat::Box)
        .Value("WithDescription", MissionsUIFormat::WithDescription);
}
} // namespace UI
