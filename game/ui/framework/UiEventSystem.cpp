/*
 * Keeps one static list of the views that block input and enables the event system only while that
 * list is empty. SetActive and Forget change the list, then Apply drops dead entries and sets the
 * switch. A view may be listed more than once, so the list works as a count of blocks.
 */
#include "game/ui/framework/UiEventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/framework/AnimatedView.h"

#include <algorithm>

namespace Module::Ui
{
namespace
{
Engine::EventSystem* FindEventSystem(Engine::Engine& engine)
{
    std::vector<Engine::EventSystem*> found;
    engine.Scenes().FindObjectsOfType(found, true);
    // An object already marked for destruction can still be found, and picking it would leave the
    // reference empty soon after.
    for (Engine::EventSystem* system : found)
        if (!system->GetSceneObject().IsDestroyPending())
            return system;
    return nullptr;
}
} // namespace

void UiEventSystem::Initialize(Engine::Engine& engine)
{
    handlers.clear();
    eventSystem = FindEventSystem(engine);
    if (!eventSystem)
        Engine::Log::Warning("[Module.Ui] EventSystem was not found on the scene.");
}

void UiEventSystem::SetActive(bool active, AnimatedView& handler)
{
    if (active)
    {
        // Erases a single entry, so a view that blocked twice must unblock twice. Unblocking a
        // view that is not listed changes nothing in the list.
        auto it = std::find(handlers.begin(), handlers.end(), Engine::Ref<AnimatedView>(&handler));
        if (it != handlers.end())
            handlers.erase(it);
    }
    else
    {
        handlers.emplace_back(&handler);
    }
    Apply(handler.GetEngine());
}

void UiEventSystem::Forget(AnimatedView& handler)
{
    const Engine::Ref<AnimatedView> ref(&handler);
    const auto before = handlers.size();
    std::erase(handlers, ref);
    // A view that held no block leaves the event system's state alone.
    if (handlers.size() != before)
        Apply(handler.GetEngine());
}

Engine::EventSystem* UiEventSystem::GetEventSystem()
{
    return eventSystem.Get();
}

void UiEventSystem::Reset()
{
    handlers.clear();
    eventSystem.Reset();
}

void UiEventSystem::Apply(Engine::Engine& engine)
{
    // A view destroyed without unblocking never holds the input hostage.
    std::erase_if(handlers, [](const Engine::Ref<AnimatedView>& view) { return !view; });
    // The event system may have gone with a scene load; the new scene's one
    // takes over.
    if (!eventSystem)
        eventSystem = FindEventSystem(engine);
    // With two views animating, the first to finish leaves one entry and input stays off until the
    // second is done.
    if (eventSystem)
        eventSystem->SetEnabled(handlers.empty());
}
} // namespace Module::Ui
