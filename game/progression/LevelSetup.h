#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/common/SceneSingleton.h"
#include "game/progression/Mission.h"
#include "game/weapons/WeaponCategory.h"

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace SO
{
struct WeaponsData;
}

namespace Controls
{
// The root of a level template: the level's missions, the weapon category the
// player fights with, where the player stands and how far it may turn, and
// what winning pays.
class LevelSetup : public Helpers::SceneSingleton<LevelSetup>
{
public:
    static void Describe(Engine::TypeBuilder<LevelSetup>& type);

    std::vector<Mission> levelMissions;
    // Sniper, Rocket or Riffle: the player's categories.
    WeaponCategory playerWeapon = WeaponCategory::Sniper;
    Engine::Ref<Engine::SceneObject> playerMarker;
    // The catalogue, for the category icons of the level previews.
    std::shared_ptr<const SO::WeaponsData> weaponsData;
    // Pitch and yaw windows (min, max) in degrees.
    glm::vec2 verticalLimits{-40.0f, 40.0f};
    glm::vec2 horizontalLimits{-30.0f, 25.0f};
    float levelReward = 60.0f;
    // Paid per head shot of the level.
    float headShotBonus = 10.0f;

    // The first weapon of the level's category is owned from its first level
    // on, and the level is played with that category.
    void Start() override;

    // A sprite name marking a special level (a boss fight, a non-sniper
    // weapon), or empty for an ordinary one.
    std::string GetLevelPreview() const;
};
} // namespace Controls
