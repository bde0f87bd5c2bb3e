/*
 * Asks the engine's current event system about the pointer, answering false when there is none.
 */
#include "game/common/UIHelper.h"

#include "engine/ui/EventSystem.h"

namespace UI::Utils
{
bool UIHelper::IsPointerOverUIObject(Engine::Engine& engine)
{
    const Engine::EventSystem* events = Engine::EventSystem::Current(engine);
    return events && events->IsPointerOverUi();
}
} // namespace UI::Utils
