#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
class RectTransform;
class UiSystem;

// Something the UI draws inside its object's RectTransform: an image or a
// text. It may receive pointer hits (raycastTarget) or let them through.
class Graphic : public Component
{
public:
    static void Describe(TypeBuilder<Graphic>& type);
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    float GetAlpha() const { return color.w; }
    void SetAlpha(float alpha) { color.w = alpha; }
    // Colour alpha times the alpha of every enclosing AlphaGroup.
    float EffectiveAlpha() const;
    // False when an enclosing AlphaGroup blocks hits.
    bool BlocksRaycasts() const;
    // Hit test in screen pixels against the drawn rectangle.
    virtual bool Raycast(glm::vec2 screenPoint) const;

    RectTransform* GetRect() const;

private:
    UiSystem& Ui() const;
    mutable UiSystem* _ui = nullptr;
    mutable Ref<RectTransform> _rect;
};
} // namespace Engine
