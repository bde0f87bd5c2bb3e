#pragma once

namespace Engine
{
// The engine's clocks for the current frame. Game time is scaled by
// timeScale; real (unscaled) time is not. Both advance every frame.
struct Time
{
    float deltaTime = 0.0f;          // real frame time, clamped, times timeScale
    float unscaledDeltaTime = 0.0f;  // real frame time, clamped
    float time = 0.0f;               // game time since start
    float unscaledTime = 0.0f;       // real time since start
    float fixedDeltaTime = 0.02f;    // game time per physics step
    float fixedTime = 0.0f;          // game time of the last physics step
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    int frameCount = 0;
    int targetFrameRate = 60;

    // Advances the clocks by one frame of realDelta seconds.
    void Advance(float realDelta);
};
} // namespace Engine
