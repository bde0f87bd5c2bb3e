#include "engine/tween/TweenManager.h"

// PLACEHOLDER: replaced by the tween module.
namespace Engine
{
TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;
void TweenManager::Update(float, float) {}
void TweenManager::KillAll() {}
} // namespace Engine
