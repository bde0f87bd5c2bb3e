#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace Engine
{
// A picture for the UI: straight RGBA pixels, rows from the bottom, plus the
// border (left, bottom, right, top, in pixels) that stays unstretched when the
// sprite is drawn sliced. Generated sprites are white so that an image's
// colour tints them.
struct Sprite
{
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    glm::vec4 border{0.0f};

    std::uint8_t AlphaAt(int x, int y) const
    {
        return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
    }
};
} // namespace Engine
