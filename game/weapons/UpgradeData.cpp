/*
 * Registers the fields of an upgrade table by name, so content can set a property's start, step,
 * count and price.
 */
#include "game/weapons/UpgradeData.h"

#include "engine/content/TypeRegistry.h"

namespace SO
{
void UpgradeData::Describe(Engine::TypeBuilder<UpgradeData>& type)
{
    type.Name("UpgradeData")
        .Field("min", &UpgradeData::min)
        .Field("rate", &UpgradeData::rate)
        .Field("maxUpgrades", &UpgradeData::maxUpgrades)
        .Field("price", &UpgradeData::price)
        .Field("byRV", &UpgradeData::byRV);
}
} // namespace SO
