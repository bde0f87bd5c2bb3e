#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
class Canvas;

// The layout rectangle of a UI object: anchors in the parent's rectangle,
// a pivot, an offset from the anchors and a size delta, all in canvas units.
// The object's local scale (x, y) scales it and its children about its pivot,
// which is how screens and buttons animate. The roll of its local rotation
// (the turn about the screen's normal) turns it and its children about its
// pivot; drawing and hit tests follow the turn.
class RectTransform final : public Component
{
public:
    static void Describe(TypeBuilder<RectTransform>& type);
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Fills the parent rectangle.
    void Stretch();

    // The turn in the screen plane, degrees counter-clockwise about the pivot.
    float GetRotation() const;
    void SetRotation(float degrees);

    // Where the rectangle lies on the screen: the rectangle laid out as if
    // nothing in its chain were turned (screen pixels), and the map that
    // carries its points to the screen with every turn of the chain applied.
    struct Placement
    {
        Rect rect;
        glm::mat3 toScreen{1.0f};
        bool rotated = false;
        glm::vec2 ToScreen(glm::vec2 point) const;
    };
    Placement GetPlacement() const;
    // True when the screen point lies on the rectangle as drawn.
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    // The rectangle in screen pixels (origin bottom left), scale included;
    // for a turned rectangle, the upright bounds of its turned corners.
    Rect GetScreenRect() const;
    // The rectangle in canvas units relative to the canvas's lower-left corner.
    Rect GetCanvasRect() const;
    // Size in canvas units before scaling.
    glm::vec2 GetLocalSize() const;
    // The root canvas this rectangle lays out in, or nullptr.
    Canvas* GetCanvas() const;

    void OnCreate() override;

private:
    friend class Canvas;
    struct Frame
    {
        Rect rect;   // screen pixels, before the turns of the chain
        float scale; // screen pixels per canvas unit, scales of the chain included
        glm::mat3 toScreen{1.0f};
        bool rotated = false;
    };
    Frame ComputeFrame() const;
    // Lookups of the layout chain, remembered because layout runs for every
    // widget several times a frame. The parent's are redone when the parent
    // changes; the own canvas is kept current by the Canvas itself.
    void RefreshParentLinks() const;

    Ref<Canvas> _ownCanvas;
    mutable const Transform* _linkedParent = nullptr;
    mutable bool _linksValid = false;
    mutable Ref<RectTransform> _parentRect;
    mutable Ref<Canvas> _parentCanvas;
};
} // namespace Engine
