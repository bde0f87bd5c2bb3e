#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine
{
// Named surface values that renderers read: a main colour and named floats
// (the sky's "_Rotation"). Shared by reference, so a change is seen by every
// renderer that uses it.
class Material
{
public:
    std::string name;
    glm::vec4 color{1.0f};

    void SetFloat(std::string_view property, float value);
    // The value set for the property, or the fallback when it was never set.
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    bool HasProperty(std::string_view property) const;

private:
    std::vector<std::pair<std::string, float>> _floats;
};
} // namespace Engine
