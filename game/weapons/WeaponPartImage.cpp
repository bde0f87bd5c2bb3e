/*
 * Registers a weapon piece's sprite name and position with the type registry under fixed text
 * names.
 */
#include "game/weapons/WeaponPartImage.h"

#include "engine/content/TypeRegistry.h"

namespace SO
{
void WeaponPartImage::Describe(Engine::TypeBuilder<WeaponPartImage>& type)
{
    type.Name("WeaponPartImage")
        .Field("part", &WeaponPartImage::part)
        .Field("position", &WeaponPartImage::position);
}
} // namespace SO
