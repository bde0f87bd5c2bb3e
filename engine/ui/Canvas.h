#pragma once

#include "engine/core/Rect.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace Engine
{
class RectTransform;
class UiSystem;
template <typename T> struct TypeBuilder;
template <typename T> struct EnumBuilder;

// Where a canvas is laid out: over the whole screen, or as a flat panel in
// the 3D scene (a health bar over a character's head).
enum class CanvasRenderMode
{
    ScreenSpace,
    WorldSpace,
};
void Describe(EnumBuilder<CanvasRenderMode>& type);

// The root of a UI tree drawn over the 3D view. Canvases draw and receive
// input in sorting order (higher is on top). The canvas scales its units so a
// layout made for the reference resolution fits any window, matching width
// (0), height (1) or a blend, in portrait and landscape alike.
// A world-space canvas instead is its own rectangle (size delta about the
// pivot, in canvas units) placed in the scene by its object's transform:
// canvas x and y run along the object's x and y, so a camera looking along
// the object's +z sees it the right way round. It draws before (under) the
// screen canvases, without depth, and takes no pointer input.
class Canvas final : public Component
{
public:
    static void Describe(TypeBuilder<Canvas>& type);
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    int sortingOrder = 0;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    // Distance in front of the UI camera; screens stack by moving along z.
    float planeDistance = 100.0f;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
    // Screen pixels per canvas unit for the current screen size (1 in world space).
    float ScaleFactor() const;
    // The whole screen in pixels; in world space, the canvas's own rectangle
    // in canvas units about its object's origin.
    Rect GetScreenRect() const;
    // Size of the canvas in canvas units.
    glm::vec2 GetSize() const;

private:
    UiSystem& Ui() const;
    mutable UiSystem* _ui = nullptr;
    // Its own rectangle, found on creation.
    RectTransform* _rect = nullptr;
};
} // namespace Engine
