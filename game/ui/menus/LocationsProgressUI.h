#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Engine
{
class Image;
class Text;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace UI
{
class ProgressStepUI;

namespace AdditionalLogic
{
// The main menu's bar through the current location: one step per level of
// the location, lit up to the player's place, with a picture on the steps
// whose level is special (a boss, another weapon).
class LocationsProgressUI : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<LocationsProgressUI>& type);

    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Text> locationName;
    Engine::Ref<ProgressStepUI> stepPrefab;
    Engine::Ref<Engine::SceneObject> stepsHolder;
    Engine::Ref<ProgressStepUI> levelPreviewPrefab;

    const std::vector<Engine::Ref<ProgressStepUI>>& Steps() const { return _steps; }
    const std::vector<Engine::Ref<ProgressStepUI>>& Previews() const { return _previews; }

    void Start() override;

private:
    void SpawnSteps(int count);
    void ShowLocation();
    void SpawnPreviews(int passedIndex);

    std::vector<Engine::Ref<ProgressStepUI>> _steps;
    // One per step that has a preview, in step order.
    std::vector<Engine::Ref<ProgressStepUI>> _previews;
};
} // namespace AdditionalLogic
} // namespace UI
