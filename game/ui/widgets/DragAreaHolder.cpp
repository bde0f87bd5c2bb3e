/*
 * Turns the enter, exit and up events of two drag areas into a signed direction and two events of
 * its own. Entering one area sets the sign, deactivates the other area and raises OnAreaEnter; an
 * exit or a release sets 0 and activates both again. Start hooks the handlers up and OnDestroy
 * takes them off, with _subscribed keeping the two in step.
 */
#include "game/ui/widgets/DragAreaHolder.h"

#include "engine/content/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

namespace UI
{
void DragAreaHolder::Describe(Engine::TypeBuilder<DragAreaHolder>& type)
{
    type.Name("DragAreaHolder")
        .Field("leftArea", &DragAreaHolder::leftArea)
        .Field("rightArea", &DragAreaHolder::rightArea);
}

void DragAreaHolder::Start()
{
    // The flag lets a repeated Start pass without subscribing again; OnDestroy clears it.
    if (_subscribed)
        return;
    _subscribed = true;
    if (DragArea* left = leftArea.Get())
    {
        left->OnButtonEnter.Subscribe(this, &DragAreaHolder::LeftEnter);
        left->OnButtonExit.Subscribe(this, &DragAreaHolder::AreaExit);
        left->OnButtonUp.Subscribe(this, &DragAreaHolder::AreaUp);
    }
    if (DragArea* right = rightArea.Get())
    {
        right->OnButtonEnter.Subscribe(this, &DragAreaHolder::RightEnter);
        right->OnButtonExit.Subscribe(this, &DragAreaHolder::AreaExit);
        right->OnButtonUp.Subscribe(this, &DragAreaHolder::AreaUp);
    }
}

void DragAreaHolder::OnDestroy()
{
    if (!_subscribed)
        return;
    _subscribed = false;
    if (DragArea* left = leftArea.Get())
    {
        left->OnButtonEnter.Unsubscribe(this, &DragAreaHolder::LeftEnter);
        left->OnButtonExit.Unsubscribe(this, &DragAreaHolder::AreaExit);
        left->OnButtonUp.Unsubscribe(this, &DragAreaHolder::AreaUp);
    }
    if (DragArea* right = rightArea.Get())
    {
        right->OnButtonEnter.Unsubscribe(this, &DragAreaHolder::RightEnter);
        right->OnButtonExit.Unsubscribe(this, &DragAreaHolder::AreaExit);
        right->OnButtonUp.Unsubscribe(this, &DragAreaHolder::AreaUp);
    }
}

void DragAreaHolder::SetAreaActive(const Engine::Ref<DragArea>& area, bool active)
{
    if (DragArea* live = area.Get())
        live->GetSceneObject().SetActive(active);
}

void DragAreaHolder::LeftEnter()
{
    // Set before the event is raised, so a listener of OnAreaEnter already reads the new sign.
    direction = -1.0f;
    SetAreaActive(rightArea, false);
    OnAreaEnter.Raise();
}

void DragAreaHolder::RightEnter()
{
    direction = 1.0f;
    SetAreaActive(leftArea, false);
    OnAreaEnter.Raise();
}

void DragAreaHolder::AreaExit()
{
    direction = 0.0f;
    SetAreaActive(leftArea, true);
    SetAreaActive(rightArea, true);
}

void DragAreaHolder::AreaUp()
{
    // The reset comes first, so OnAreaUp listeners read a direction of 0. A plain exit raises no
    // event.
    AreaExit();
    OnAreaUp.Raise();
}
} // namespace UI
