#pragma once

namespace StaticData
{
// Screen keys of the game's own screens, beside the module's.
struct AdditionalScreenKeys
{
    static constexpr const char* WinScreen = "Win";
    static constexpr const char* LoseScreen = "Lose";
    static constexpr const char* RewardScreen = "RewardScreen";
    static constexpr const char* InventoryScreen = "Inventory";
    static constexpr const char* UpgradesScreen = "Upgrades";
    static constexpr const char* ChestsScreen = "Chests";
};
} // namespace StaticData
