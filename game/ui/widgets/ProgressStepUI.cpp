/*
 * Switches two images that stand for one step's on and off states by activating their scene
 * objects. OnCreate applies activeOnStart through Activate, so the off image keeps whatever state
 * it already had.
 */
#include "game/ui/widgets/ProgressStepUI.h"

#include "engine/content/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

namespace UI
{
void ProgressStepUI::Describe(Engine::TypeBuilder<ProgressStepUI>& type)
{
    type.Name("ProgressStepUI")
        .Field("activated", &ProgressStepUI::activated)
        .Field("deactivated", &ProgressStepUI::deactivated)
        .Field("activeOnStart", &ProgressStepUI::activeOnStart);
}

void ProgressStepUI::OnCreate()
{
    Activate(activeOnStart);
}

void ProgressStepUI::SetShown(const Engine::Ref<Engine::Image>& image, bool shown)
{
    if (Engine::Image* live = image.Get())
        live->GetSceneObject().SetActive(shown);
}

void ProgressStepUI::Activate(bool activate)
{
    SetShown(activated, activate);
}

void ProgressStepUI::Toggle(bool activate)
{
    // The two images get opposite flags, so this also settles an off image that Activate would
    // have left alone.
    SetShown(activated, activate);
    SetShown(deactivated, !activate);
}

void ProgressStepUI::SetupIcon(const std::string& icon, bool onlyOnActivated)
{
    if (Engine::Image* on = activated.Get())
        on->sprite = icon;
    if (!onlyOnActivated)
        if (Engine::Image* off = deactivated.Get())
            off->sprite = icon;
}
} // namespace UI
