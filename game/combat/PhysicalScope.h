#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Player
{
// Shows the equipped weapon's scope model once the zoom has completed, and
// hides it the moment the scope goes off.
class PhysicalScope : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<PhysicalScope>& type);

    Engine::Ref<Engine::SceneObject> scopeObject;

    float ActivateDelay() const { return _activateDelay; }

    void ChangeScope(Engine::SceneObject* newScope);
    void ToggleVisibility(bool activate);

    void Start() override;
    void OnDestroy() override;

private:
    void SetVisible(bool visible);
    void SetActivateDelay(float duration) { _activateDelay = duration; }

    float _activateDelay = 0.25f;
    Engine::Tween _activateTween;
    bool _subscribed = false;
};
} // namespace Player
