#pragma once

#include "game/weapons/WeaponCategory.h"

#include <string>

namespace StaticData
{
// Every key of the game's progress store. Keys are case-sensitive and are
// part of the save format: changing one loses that value on every device.
class SaveKeys
{
public:
    static constexpr const char* LevelIndex = "LevelIndex";
    static constexpr const char* LevelTextIndex = "LevelTextIndex";
    static constexpr const char* LevelDataIndex = "LevelDataIndex";
    static constexpr const char* Coins = "Coins";
    static constexpr const char* Keys = "Keys";
    static constexpr const char* SelectedSkin = "SelectedSkin";
    static constexpr const char* SelectedCategory = "SelectedCategory";
    static constexpr const char* LocationIndex = "LocationIndex";
    static constexpr const char* RewardFill = "RewardFill";
    static constexpr const char* MoveSensivity = "MoveSensivity";
    static constexpr const char* ChestsWeaponCategory = "ChestWeaponCategory";
    static constexpr const char* ChestsWeaponIndex = "ChestWeaponIndex";
    static constexpr const char* ChestsWeaponParts = "ChestWeaponParts";
    static constexpr const char* RewardWeaponIndex = "RewardIndex";
    static constexpr const char* RewardWeaponCategory = "RewardCategory";

    static inline const std::string SoundState = "Sounds";
    static inline const std::string HapticsState = "Haptics";
    static inline const std::string MusicState = "Music";

    // The selected weapon of a category: its name directly followed by
    // SelectedSkin ("SniperSelectedSkin").
    static std::string SelectedSkinKey(WeaponCategory category);
};
} // namespace StaticData
