#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvent.h"

namespace Engine
{
class Animator;
class Collider;
class SceneObject;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace Gameplay
{
// One chest of the chest room: it drops in, pulses while it waits, reports a
// tap on its own collider, and once opened swaps its case for the opened
// picture.
class ChestItem : public Engine::Component, public Engine::PointerHandler
{
public:
    static void Describe(Engine::TypeBuilder<ChestItem>& type);

    static constexpr const char* OpenTrigger = "Open";
    // How far above its place the case starts its drop.
    static constexpr float DropHeight = 30.0f;

    Engine::Event<ChestItem*> OnSelected;

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::SceneObject> complete;
    Engine::Ref<Engine::SceneObject> caseObj;

    bool Opened() const { return _opened; }
    bool Pulsing() const { return _scaleTween.IsActive(); }

    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(const Engine::PointerEvent& event) override;

    void Open();

private:
    void MarkCompleted();

    bool _opened = false;
    Engine::Tween _scaleTween;
    Engine::Tween _dropTween;
    Engine::Tween _completeCall;
    Engine::Ref<Engine::Collider> _collider;
};
} // namespace Gameplay
