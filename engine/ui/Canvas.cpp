#include "engine/ui/Canvas.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
UiSystem& Canvas::Ui() const
{
    // Systems live as long as the engine, so the pointer never dangles.
    if (!_ui)
        _ui = &UiSystem::Of(GetEngine());
    return *_ui;
}

void Canvas::OnCreate()
{
    // The rectangle of this object lays out from the screen, not a parent.
    _rect = GetSceneObject().GetComponent<RectTransform>();
    if (_rect)
        _rect->_ownCanvas = this;
}

void Canvas::OnEnable()
{
    Ui().Register(*this);
}

void Canvas::OnDisable()
{
    Ui().Unregister(*this);
}

float Canvas::ScaleFactor() const
{
    if (IsWorldSpace())
        return 1.0f;
    const glm::vec2 screen = Ui().screenSize;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    // Blend in log space so that doubling one side and halving the other
    // cancels out, as a layout designer expects.
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Rect Canvas::GetScreenRect() const
{
    if (IsWorldSpace())
    {
        if (!_rect)
            return Rect{};
        return Rect::FromMinMax(-_rect->sizeDelta * _rect->pivot,
                                _rect->sizeDelta * (glm::vec2(1.0f) - _rect->pivot));
    }
    return Rect::FromMinMax({0.0f, 0.0f}, Ui().screenSize);
}

glm::vec2 Canvas::GetSize() const
{
    if (IsWorldSpace())
        return GetScreenRect().Size();
    return Ui().screenSize / ScaleFactor();
}
} // namespace Engine
