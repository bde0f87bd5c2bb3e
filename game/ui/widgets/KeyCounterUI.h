#pragma once

#include "engine/core/Ref.h"
#include "engine/render/UiParticleEmitter.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

#include <glm/vec3.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Controls
{
class GameControl;
}

namespace UI
{
// The keys held, with a burst of keys from the spot in the level where one
// was picked up. The count moves on only once the burst is over, so the
// number changes as the keys arrive.
class KeyCounterUI : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<KeyCounterUI>& type);

    // The burst's group, shown while it plays.
    Engine::Ref<Engine::SceneObject> holder;
    Engine::Ref<Engine::Text> counter;
    Engine::Ref<Engine::UiParticleEmitter> keyBurst;
    // Seconds (real time) the burst's group stays shown.
    float activeDuration = 1.0f;

    void Start() override;
    void OnDestroy() override;

private:
    void OnKeyCollect(int count, glm::vec3 keyPosition);
    void OnBurstStopped();
    void PlaceBurst(Engine::UiParticleEmitter& burst, glm::vec3 keyPosition);
    void HideHolder();
    void ShowKeysHeld();
    void SetHolderActive(bool active);

    Engine::Ref<Controls::GameControl> _game;
    Engine::Ref<Engine::UiParticleEmitter> _listenedBurst;
    Engine::Tween _hideCall;
};
} // namespace UI
