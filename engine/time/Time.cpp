#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
void Time::Advance(float realDelta)
{
    // A stalled or broken clock reading must not throw the game clocks off:
    // non-numbers count as no time, long stalls as one long frame.
    if (!std::isfinite(realDelta))
        realDelta = 0.0f;
    unscaledDeltaTime = std::clamp(realDelta, 0.0f, maximumDeltaTime);
    const float scale = std::isfinite(timeScale) ? std::max(timeScale, 0.0f) : 0.0f;
    deltaTime = unscaledDeltaTime * scale;
    unscaledTime += unscaledDeltaTime;
    time += deltaTime;
    ++frameCount;
}
} // namespace Engine
