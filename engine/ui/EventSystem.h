#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvent.h"

#include <glm/vec2.hpp>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
class Graphic;
class Input;

// One hit of a UI ray cast, top-most first.
struct UiRaycastResult
{
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    int sortingOrder = 0;
};

// Turns the primary pointer into UI events: it ray casts the canvases at the
// pointer (top-most canvas and widget first) and sends down, up, click,
// enter, exit and drag to the pointer handlers hit. Disabling it gates all UI
// input: nothing is sent, and a press in progress is forgotten.
class EventSystem final : public Component
{
public:
    static void Describe(TypeBuilder<EventSystem>& type);
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Every receiving graphic under the point, top-most first.
    void RaycastAll(glm::vec2 screenPoint, std::vector<UiRaycastResult>& out) const;
    bool IsPointerOverUi() const;
    // The event system of the engine that is enabled, or nullptr.
    static EventSystem* Current(Engine& engine);

private:
    using Handler = void (Component::*)(const PointerEvent&);
    SceneObject* HandlerFor(SceneObject* hit) const;
    void Send(SceneObject* target, Handler handler, const PointerEvent& event) const;
    Input* GetInput() const;

    Ref<SceneObject> _pressed;
    Ref<SceneObject> _hovered;
    glm::vec2 _pressPosition{0.0f};
    bool _pressActive = false;
    mutable std::vector<UiRaycastResult> _hits;
    mutable std::vector<Graphic*> _graphics;
};
} // namespace Engine
