#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
class Canvas;

// The layout rectangle of a UI object: anchors in the parent's rectangle,
// a pivot, an offset from the anchors and a size delta, all in canvas units.
// The object's local scale (x, y) scales it and its children about its pivot,
// which is how screens and buttons animate.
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

    // The rectangle in screen pixels (origin bottom left), scale included.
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
        Rect rect;   // screen pixels
        float scale; // screen pixels per canvas unit, scales of the chain included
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
