#include "engine/ui/UiSystem.h"

#include "engine/ui/Canvas.h"

#include <algorithm>

namespace Engine
{
Rect UiSystem::SafeArea() const
{
    const Rect device = safeArea.Width() <= 0.0f || safeArea.Height() <= 0.0f
                            ? Rect::FromMinMax({0.0f, 0.0f}, screenSize)
                            : safeArea;
    glm::vec2 min = device.Min();
    glm::vec2 max = device.Max();
    min.y = std::max(min.y, coveredBottom);
    max.y = std::min(max.y, screenSize.y - coveredTop);
    // Strips taller than the screen leave a line, never a negative area.
    if (max.y < min.y)
        max.y = min.y;
    return Rect::FromMinMax(min, max);
}

const std::vector<Canvas*>& UiSystem::Canvases()
{
    // A canvas's sorting order may change at any time (screens restack), so
    // the order is checked on each read; with a handful of canvases that is
    // cheaper than asking every writer to report it.
    if (_sorted)
        for (std::size_t i = 1; i < _canvases.size(); ++i)
            if (_canvases[i - 1]->sortingOrder > _canvases[i]->sortingOrder)
                _sorted = false;
    if (!_sorted)
    {
        std::stable_sort(_canvases.begin(), _canvases.end(),
                         [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        _sorted = true;
    }
    return _canvases;
}

void UiSystem::Register(Canvas& canvas)
{
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end())
        _canvases.push_back(&canvas);
    _sorted = false;
}

void UiSystem::Unregister(Canvas& canvas)
{
    _canvases.erase(std::remove(_canvases.begin(), _canvases.end(), &canvas), _canvases.end());
}

UiSystem& UiSystem::Of(Engine& engine)
{
    if (UiSystem* system = engine.GetSystem<UiSystem>())
        return *system;
    return engine.AddSystem<UiSystem>(FramePhase::Input);
}
} // namespace Engine
