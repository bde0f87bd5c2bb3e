#pragma once

#include <glm/vec3.hpp>

namespace StaticData
{
// Fixed values shared by the game's systems.
class Constants
{
public:
    // The viewport centre, through which the aiming ray is cast.
    static constexpr glm::vec3 ScreenCenter{0.5f, 0.5f, 0.0f};
};
} // namespace StaticData
