#include "engine/time/Time.h"

#include <algorithm>

namespace Engine
{
void Time::Advance(float realDelta)
{
    unscaledDeltaTime = std::clamp(realDelta, 0.0f, maximumDeltaTime);
    deltaTime = unscaledDeltaTime * std::max(timeScale, 0.0f);
    unscaledTime += unscaledDeltaTime;
    time += deltaTime;
    ++frameCount;
}
} // namespace Engine
