#pragma once

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;

// Places and sizes the active child rectangles of its object on a grid
// centred on the object, row by row from the top, so content can list cells or steps that
// code creates at run time without placing each one. Runs after Update, so
// children created this frame are drawn in place.
class GridLayout : public Component
{
public:
    static void Describe(TypeBuilder<GridLayout>& type);

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    // Cells per row; 0 or less puts every cell in one row.
    int columns = 0;

    void LateUpdate() override;
    // Places the children now.
    void Arrange();
};
} // namespace Engine
