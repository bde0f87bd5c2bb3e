/*
 * Fills the location bar once, when the component starts, from the progression singletons. Start
 * spawns the steps, lights those up to the passed index, shows the current location's icon and
 * title, then hangs level pictures on the steps. Spawning has to come first, because both the
 * lighting and the pictures work through _steps. Location and level data are read straight from
 * template prototypes, so no location or level is built just to show the menu.
 */
#include "game/ui/menus/LocationsProgressUI.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelsData.h"
#include "game/progression/Location.h"
#include "game/progression/LocationsHolder.h"
#include "game/ui/widgets/ProgressStepUI.h"

namespace UI::AdditionalLogic
{
namespace
{
// The root component of a template as authored, read without building it.
template <typename T> const T* RootPrototype(const Engine::Template* asset)
{
    if (!asset)
        return nullptr;
    // Only components on node 0 are considered, and the first one that casts to T wins. The result
    // points into the template and is not owned by the caller.
    for (const auto& proto : asset->Components())
        if (proto.node == 0)
            if (const auto* found = dynamic_cast<const T*>(proto.prototype.get()))
                return found;
    return nullptr;
}

ProgressStepUI* SpawnFrom(const ProgressStepUI& source, Engine::SceneObject& parent)
{
    ProgressStepUI* copy = Engine::Instantiate(source, &parent.GetTransform());
    // The sources are hidden samples in the template.
    if (copy)
        copy->GetSceneObject().SetActive(true);
    return copy;
}
} // namespace

void LocationsProgressUI::Describe(Engine::TypeBuilder<LocationsProgressUI>& type)
{
    type.Name("LocationsProgressUI")
        .Field("icon", &LocationsProgressUI::icon)
        .Field("locationName", &LocationsProgressUI::locationName)
        .Field("stepPrefab", &LocationsProgressUI::stepPrefab)
        .Field("stepsHolder", &LocationsProgressUI::stepsHolder)
        .Field("levelPreviewPrefab", &LocationsProgressUI::levelPreviewPrefab);
}

void LocationsProgressUI::Start()
{
    const Controls::LocationsHolder* locations = Controls::LocationsHolder::Instance.Get();
    if (!locations)
        return;
    SpawnSteps(locations->ChangeStep());
    const int passed = locations->LocationPassedIndex();
    // The passed index is itself lit: with 5 steps and an index of 2, steps 0, 1 and 2 light up.
    // The second bound covers an index beyond the bar; a negative index lights nothing.
    for (int k = 0; k <= passed && k < static_cast<int>(_steps.size()); ++k)
        if (ProgressStepUI* step = _steps[static_cast<std::size_t>(k)].Get())
            step->Activate(true);
    ShowLocation();
    SpawnPreviews(passed);
}

void LocationsProgressUI::SpawnSteps(int count)
{
    const ProgressStepUI* source = stepPrefab.Get();
    Engine::SceneObject* holder = stepsHolder.Get();
    if (!source || !holder)
        return;
    // A negative count would turn into a huge size_t here, so it is raised to 0; the loop then
    // makes no steps.
    _steps.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        if (ProgressStepUI* step = SpawnFrom(*source, *holder))
        {
            step->Activate(false);
            _steps.emplace_back(step);
        }
}

void LocationsProgressUI::ShowLocation()
{
    const Controls::LocationsHolder* locations = Controls::LocationsHolder::Instance.Get();
    const Controls::Location* location =
        RootPrototype<Controls::Location>(locations ? locations->GetCurrentLocation().asset.get() : nullptr);
    // Without a location the icon and the name keep what the layout gave them.
    if (!location)
        return;
    if (Engine::Image* image = icon.Get())
        image->sprite = location->icon;
    if (Engine::Text* text = locationName.Get())
        text->text = location->title;
}

void LocationsProgressUI::SpawnPreviews(int passedIndex)
{
    const Controls::GameControl* game = Controls::GameControl::Instance.Get();
    const ProgressStepUI* source = levelPreviewPrefab.Get();
    if (!game || !game->levelsData || !source)
        return;
    const auto& levels = game->levelsData->levels;
    if (levels.empty())
        return;
    const int count = static_cast<int>(levels.size());
    // Lines the levels up so that step passedIndex falls on LevelDataIndex. With 10 levels, a data
    // index of 7 and 2 passed, step 0 takes level 5, step 2 takes level 7, and step 5 wraps to
    // level 0. The lower bound of 0 matters because % keeps a negative sign and would index
    // outside the list.
    int index = std::max(0, game->LevelDataIndex() - passedIndex) % count;
    for (int k = 0; k < static_cast<int>(_steps.size()); ++k, index = (index + 1) % count)
    {
        const Controls::LevelSetup* level = RootPrototype<Controls::LevelSetup>(levels[index].asset.get());
        const std::string picture = level ? level->GetLevelPreview() : std::string();
        ProgressStepUI* step = _steps[static_cast<std::size_t>(k)].Get();
        // Skipping a step still advances the level index in the loop header, so later steps keep
        // their own level.
        if (picture.empty() || !step)
            continue;
        ProgressStepUI* preview = SpawnFrom(*source, step->GetSceneObject());
        if (!preview)
            continue;
        if (Engine::Image* activated = preview->activated.Get())
            activated->sprite = picture;
        // True only for steps past the player's place: with 2 passed, steps 0 to 2 get false and
        // step 3 gets true.
        preview->Toggle(k > passedIndex);
        _previews.emplace_back(preview);
    }
}
} // namespace UI::AdditionalLogic
