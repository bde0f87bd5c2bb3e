#pragma once

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace SO
{
// The upgrade table of one weapon property: where it starts, how much each
// upgrade adds, how many there are and what the first one costs.
struct UpgradeData
{
    // Each further upgrade of a property costs this much times the previous one.
    static inline const float PriceMultiplier = 1.25f;

    float min = 0.0f;    // the property's value with no upgrade bought
    float rate = 0.0f;   // added per upgrade
    int maxUpgrades = 0; // upgrades available
    float price = 0.0f;  // price of the first upgrade
    bool byRV = false;   // bought by watching a rewarded ad instead of paying

    static void Describe(Engine::TypeBuilder<UpgradeData>& type);
};
} // namespace SO
