#pragma once

#include "engine/core/Rect.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace Engine
{
class UiSystem;
template <typename T> struct TypeBuilder;
// The root of a UI tree drawn over the 3D view. Canvases draw and receive
// input in sorting order (higher is on top). The canvas scales its units so a
// layout made for the reference resolution fits any window, matching width
// (0), height (1) or a blend, in portrait and landscape alike.
class Canvas final : public Component
{
public:
    static void Describe(TypeBuilder<Canvas>& type);
    int sortingOrder = 0;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    // Distance in front of the UI camera; screens stack by moving along z.
    float planeDistance = 100.0f;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    // The whole screen in pixels.
    Rect GetScreenRect() const;
    // Size of the canvas in canvas units.
    glm::vec2 GetSize() const;

private:
    UiSystem& Ui() const;
    mutable UiSystem* _ui = nullptr;
};
} // namespace Engine
