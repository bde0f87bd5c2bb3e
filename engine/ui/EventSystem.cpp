/*
 * Turns the mouse state into pointer events once per Update. A raycast finds the topmost graphic,
 * or failing that a collider, and a climb up the hierarchy finds the object that handles it.
 * Events then go out in a fixed order: exit and enter, down or drag, up, click, drop. The hovered
 * and pressed objects are remembered between frames, while the hit and graphic lists are scratch
 * buffers refilled by each raycast.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace Engine
{
namespace
{
// Looks at ancestors only. RaycastAll skips nested canvases because the search from the outer
// canvas covers its whole subtree, and a second pass could list the same graphic twice.
bool IsNestedCanvas(const Canvas& canvas)
{
    for (const Transform* t = canvas.GetTransform().GetParent(); t; t = t->GetParent())
        if (t->GetSceneObject().GetComponent<Canvas>())
            return true;
    return false;
}
} // namespace

void EventSystem::OnEnable()
{
    // Room set aside here lets the per-frame raycasts reuse the same storage.
    _hits.reserve(32);
    _graphics.reserve(256);
    UiSystem::Of(GetEngine()).eventSystem = this;
}

void EventSystem::OnDisable()
{
    UiSystem& ui = UiSystem::Of(GetEngine());
    // Another event system may have registered itself since; clearing the slot regardless would
    // drop that one.
    if (ui.eventSystem.Get() == this)
        ui.eventSystem.Reset();
    // Forgetting the press means a button released after re-enabling sends no up, click or drop.
    _pressed.Reset();
    _hovered.Reset();
    _pressActive = false;
}

EventSystem* EventSystem::Current(Engine& engine)
{
    EventSystem* current = UiSystem::Of(engine).eventSystem.Get();
    return current && current->IsActiveAndEnabled() ? current : nullptr;
}

Input* EventSystem::GetInput() const
{
    return GetEngine().GetSystem<Input>();
}

// Both lists are walked backwards so that the first result is the topmost, which Update relies on.
// This needs Canvases() to run from lowest to highest.
void EventSystem::RaycastAll(glm::vec2 point, std::vector<UiRaycastResult>& out) const
{
    out.clear();
    const auto& canvases = UiSystem::Of(GetEngine()).Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    {
        Canvas* canvas = *it;
        // Panels in the scene are for looking at; the pointer aims through them.
        if (!canvas->IsActiveAndEnabled() || canvas->IsWorldSpace() || IsNestedCanvas(*canvas))
            continue;
        _graphics.clear();
        canvas->GetSceneObject().GetComponentsInChildren(_graphics, false);
        // Later in the hierarchy is drawn later, so it is on top.
        for (auto g = _graphics.rbegin(); g != _graphics.rend(); ++g)
        {
            Graphic* graphic = *g;
            if (!graphic->IsActiveAndEnabled() || !graphic->raycastTarget || !graphic->BlocksRaycasts())
                continue;
            if (graphic->Raycast(point))
                out.push_back({graphic, &graphic->GetSceneObject(), canvas->sortingOrder});
        }
    }
}

bool EventSystem::IsPointerOverUi() const
{
    const Input* input = GetInput();
    if (!input)
        return false;
    // Casts afresh at the current position, overwriting the hits left by the last Update.
    RaycastAll(input->MousePosition(), _hits);
    return !_hits.empty();
}

// Climbs from the hit to the nearest object with an enabled handler, so a hit on a button's label
// resolves to the button. Returns null when no ancestor handles pointers.
SceneObject* EventSystem::HandlerFor(SceneObject* hit) const
{
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->GetParent())
    {
        SceneObject& o = t->GetSceneObject();
        for (const auto& c : o.GetComponents())
            if (c->IsEnabled() && dynamic_cast<PointerHandler*>(c.get()))
                return &o;
    }
    return nullptr;
}

// The cast only filters; the call itself goes through Component. Each enabled handler on the
// object gets the event in turn, as none can consume it.
void EventSystem::Send(SceneObject* target, Handler handler, const PointerEvent& event) const
{
    if (!target)
        return;
    // A handler may destroy or deactivate things; hold the object by Ref and
    // stop as soon as it is gone.
    Ref<SceneObject> ref(target);
    const auto& components = target->GetComponents();
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        if (!ref || ref->IsDestroyPending())
            return;
        Component* c = components[i].get();
        if (c->IsEnabled() && dynamic_cast<PointerHandler*>(c))
            (c->*handler)(event);
    }
}

void EventSystem::Update()
{
    Input* input = GetInput();
    if (!input)
        return;
    const glm::vec2 position = input->MousePosition();
    RaycastAll(position, _hits);
    SceneObject* top = _hits.empty() ? nullptr : _hits.front().object;
    // The UI lies over the world: only a pointer over no widget reaches a collider.
    if (!top)
        if (const PhysicsRaycaster* world = UiSystem::Of(GetEngine()).physicsRaycaster.Get())
            if (world->IsActiveAndEnabled())
                top = world->Raycast(position);
    SceneObject* hovered = HandlerFor(top);

    // One event is filled in and shared by all sends of this frame; a new press updates its press
    // fields below.
    PointerEvent event;
    event.position = position;
    event.delta = input->MouseDelta();
    event.pressPosition = _pressPosition;
    event.hit = top;
    event.pressed = input->GetMouseButton(0);
    event.pointerEnter = hovered;
    event.pointerPress = _pressed;

    // Runs before the press logic, so a widget hears that the pointer entered before it hears a
    // press.
    if (hovered != _hovered.Get())
    {
        Send(_hovered.Get(), &Component::OnPointerExit, event);
        _hovered = hovered;
        Send(hovered, &Component::OnPointerEnter, event);
    }

    if (input->GetMouseButtonDown(0))
    {
        _pressPosition = position;
        event.pressPosition = position;
        _pressed = hovered;
        // Set even when nothing was hit: a press on empty space that slides onto a widget must
        // still end in OnDrop there.
        _pressActive = true;
        event.pointerPress = _pressed;
        Send(hovered, &Component::OnPointerDown, event);
    }
    else if (_pressActive && input->GetMouseButton(0) && event.delta != glm::vec2(0.0f))
    {
        // Goes to the object first pressed, even once the pointer has left it.
        Send(_pressed.Get(), &Component::OnDrag, event);
    }

    // Not an else branch, so a press and release within one frame still give down, up and click.
    if (input->GetMouseButtonUp(0) && _pressActive)
    {
        SceneObject* pressed = _pressed.Get();
        Send(pressed, &Component::OnPointerUp, event);
        // Compares handlers, not hits: pressing a button's label and letting go over its icon is
        // still a click.
        if (pressed && pressed == HandlerFor(top) && _pressed)
            Send(pressed, &Component::OnPointerClick, event);
        _pressed.Reset();
        _pressActive = false;
        // The object under the finger hears of the lift too, so that a widget
        // a finger slid onto can let go.
        SceneObject* over = _hovered.Get();
        // The pressed object is left out because it has already had OnPointerUp.
        if (over && over != pressed && over->IsActiveInHierarchy())
            Send(over, &Component::OnDrop, event);
    }
}
} // namespace Engine
