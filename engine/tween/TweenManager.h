#pragma once

// PLACEHOLDER: the tween module replaces this file. Public names agreed:
// TweenManager::{Update, KillAll}.

namespace Engine
{
class TweenManager
{
public:
    TweenManager();
    ~TweenManager();
    // Advances game-time tweens by deltaTime and real-time ones by unscaledDeltaTime.
    void Update(float deltaTime, float unscaledDeltaTime);
    // Kills every tween without completing it.
    void KillAll();
};
} // namespace Engine
