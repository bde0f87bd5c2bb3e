#include "engine/ui/Canvas.h"

#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
void Canvas::OnEnable()
{
    UiSystem::Of(GetEngine()).Register(*this);
}

void Canvas::OnDisable()
{
    UiSystem::Of(GetEngine()).Unregister(*this);
}

float Canvas::ScaleFactor() const
{
    const glm::vec2 screen = UiSystem::Of(GetEngine()).screenSize;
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
    return Rect::FromMinMax({0.0f, 0.0f}, UiSystem::Of(GetEngine()).screenSize);
}

glm::vec2 Canvas::GetSize() const
{
    return UiSystem::Of(GetEngine()).screenSize / ScaleFactor();
}
} // namespace Engine
