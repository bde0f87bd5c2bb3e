#pragma once

#include "engine/scene/Component.h"

namespace Engine
{
template <typename T> struct TypeBuilder;

// A window of a screen-space UI rectangle onto the 3D models below it: the
// renderer draws the meshes of this object's subtree lit, after the UI it
// belongs to, into the rectangle, through a camera of its own that looks
// along the object's +z and frames them. For previews in menus (a weapon in
// the shop); the level's camera should leave the models' layer out.
class ModelViewport : public Component
{
public:
    static void Describe(TypeBuilder<ModelViewport>& type);

    float fieldOfView = 30.0f; // vertical, degrees
    // How much room is left around the models: 1 frames them edge to edge.
    float margin = 1.1f;
};
} // namespace Engine
