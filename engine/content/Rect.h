#pragma once

namespace Engine
{
// An axis-aligned rectangle: lower-left corner and size. Content writes it as
// {"x", "y", "width", "height"} or [x, y, width, height].
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const Rect&, const Rect&) = default;
};
} // namespace Engine
