/*
 * Takes a screen from its key to its destruction. Showing looks the key up among the storage's
 * templates, instantiates the match, records it in the active list and the view sorter, and
 * subscribes to its end-of-hide event; the handler of that event undoes all of this. Entries of
 * the active list can go empty when a scene load destroys a screen, so a lookup by key purges them
 * first. The two data assets are loaded on first use unless they were set before. On creation the
 * manager sees to an event system before it sets up the static sorter and the input blocker.
 */
#include "game/ui/framework/UiScreenManager.h"

#include "engine/camera/Camera.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/framework/DialogScreenSettings.h"
#include "game/ui/framework/ModuleScreenKey.h"
#include "game/ui/framework/UiEventSystem.h"
#include "game/ui/framework/ViewsSorter.h"
#include "game/ui/framework/ViewsStorage.h"

#include <algorithm>

namespace Module::Ui
{
namespace
{
// Loads a data asset of the module from the running game's content. Tests
// and tools that set the asset themselves never get here.
template <typename T> std::shared_ptr<const T> LoadModuleAsset(Engine::Engine& engine, const char* path)
{
    // The scenes may come from another kind of source, or from none; the cast then gives null, the
    // load is skipped, and the fallback below applies as it does for a failed load.
    auto* source = dynamic_cast<Engine::ContentSceneSource*>(engine.Scenes().GetSource());
    std::shared_ptr<const T> asset;
    if (source)
        asset = source->Database().LoadAsset<T>(path);
    // Callers dereference the result without a check, so a default-made asset takes the place of a
    // missing one.
    if (!asset)
    {
        Engine::Log::Warning("[Module.Ui] {} could not be loaded from \"{}\"; it is taken as empty",
                             Engine::TypeInfoOf<T>().name, path);
        asset = std::make_shared<const T>();
    }
    return asset;
}

// An event system already waiting for destruction does not count: it would soon be gone and leave
// the UI without one.
bool HasEventSystem(Engine::Engine& engine)
{
    std::vector<Engine::EventSystem*> found;
    engine.Scenes().FindObjectsOfType(found, true);
    return std::any_of(found.begin(), found.end(),
                       [](Engine::EventSystem* system)
                       { return !system->GetSceneObject().IsDestroyPending(); });
}
} // namespace

// createdEventSystem and activeScreens are left out because they are run-time state, filled by the
// manager itself.
void UiScreenManager::Describe(Engine::TypeBuilder<UiScreenManager>& type)
{
    type.Name("UiScreenManager")
        .Field("eventSystemPrefab", &UiScreenManager::eventSystemPrefab)
        .Field("uiCamera", &UiScreenManager::uiCamera)
        .Required()
        .Field("viewsStorage", &UiScreenManager::viewsStorage)
        .Field("dialogPopupSettings", &UiScreenManager::dialogPopupSettings);
}

void UiScreenManager::OnCreate()
{
    // Stamped on the survivor below. Equal counts mean both managers came with the same load: a
    // survivor stamped 1 logs nothing when load 2 brings another.
    const int sceneLoad = GetEngine().Scenes().SceneLoads();
    if (Instance && Instance.Get() != this)
    {
        // Every reload of the scene brings its own manager back, and the
        // survivor stays; only a second manager in one scene is a mistake.
        if (Instance->_sceneLoad == sceneLoad)
            Engine::Log::Info("Duplicate UiScreenManager found. Duplicate of singleton has been deleted");
        // OnDestroy returns early on this flag, so it is set before the destruction is asked for.
        _duplicate = true;
        GetEngine().Destroy(GetSceneObject());
        return;
    }
    Instance = this;
    _sceneLoad = sceneLoad;
    GetSceneObject().SetSurvivesSceneLoad(true);
    // Has to come before UiEventSystem::Initialize, which looks up the scene's event system and
    // needs one to find.
    if (!HasEventSystem(GetEngine()))
        CreateEventSystem();
    ViewsSorter::Initialize();
    UiEventSystem::Initialize(GetEngine());
}

void UiScreenManager::CreateEventSystem()
{
    Engine::EventSystem* created = nullptr;
    if (eventSystemPrefab)
        created = Engine::Instantiate(GetEngine(), eventSystemPrefab);
    // Without a template a bare event system does the same job.
    if (!created)
        created = GetEngine().CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
    // The manager outlives scene loads, so the event system it made must do so too. No scene
    // change removes it then, which is why OnDestroy does.
    created->GetSceneObject().SetSurvivesSceneLoad(true);
    createdEventSystem = created;
    Engine::Log::Warning("[Module.Ui] No EventSystem found on the scene. New EventSystem has been created");
}

void UiScreenManager::OnDestroy()
{
    if (_duplicate)
        return;
    // Only an event system made by this manager is destroyed; one found in the scene is never
    // recorded in createdEventSystem.
    if (Engine::EventSystem* created = createdEventSystem.Get())
        GetEngine().Destroy(created->GetSceneObject());
    createdEventSystem.Reset();
}

AnimatedScreen* UiScreenManager::ShowScreen(std::string_view key, std::any data)
{
    // The old screen goes without an animation before the new one is made, so two screens with one
    // key do not overlap and a lookup by key stays unambiguous.
    if (AnimatedScreen* previous = FindActiveScreen(key))
    {
        previous->HideImmediately();
        Engine::Log::Warning("[Module.Ui] Trying to show already active AnimatedScreen with type {}. The "
                             "previous has been hidden.",
                             key);
    }
    const std::shared_ptr<const Engine::Template> prefab = GetScreenPrefab(key);
    if (!prefab)
    {
        Engine::Log::Warning("[Module.Ui] AnimatedScreen prefab missing for type {}", key);
        return nullptr;
    }
    Engine::SceneObject* root = Engine::Instantiate(GetEngine(), *prefab);
    AnimatedScreen* screen = root ? root->GetComponent<AnimatedScreen>() : nullptr;
    if (!screen)
    {
        Engine::Log::Warning("[Module.Ui] The template \"{}\" for type {} made no AnimatedScreen",
                             prefab->Path(), key);
        // The template gave an object, but its root carries no AnimatedScreen. Left alone, it
        // would stay in the scene with nobody tracking it.
        if (root)
            GetEngine().Destroy(*root);
        return nullptr;
    }
    // The object is inactive while it is wired up, and the order matters: the hide event is
    // subscribed before Show, so no hide goes unnoticed; the data is in place before Initialize;
    // the view is stacked before it starts to show.
    root->SetActive(false);
    activeScreens.emplace_back(screen);
    screen->OnHideEnd.Subscribe(this, &UiScreenManager::OnScreenHidden);
    screen->SetData(std::move(data));
    screen->Initialize();
    ViewsSorter::OnViewShowed(*screen);
    screen->Show();
    return screen;
}

// Takes the screen out of the sorter and the active list first and destroys its object last,
// because the view is still used up to that point.
void UiScreenManager::OnScreenHidden(AnimatedView& view)
{
    view.OnHideEnd.Unsubscribe(this, &UiScreenManager::OnScreenHidden);
    auto* screen = dynamic_cast<AnimatedScreen*>(&view);
    if (screen)
        ViewsSorter::OnViewHidden(*screen);
    // Empty references leave in the same pass. If the view were no AnimatedScreen, screen would be
    // null and only those empty ones would match.
    std::erase_if(activeScreens, [&](const Engine::Ref<AnimatedScreen>& active)
                  { return !active || active.Get() == screen; });
    view.Deinitialize();
    GetEngine().Destroy(view.GetSceneObject());
}

// Without an active screen of that key nothing happens, and the callback is dropped without being
// called.
void UiScreenManager::HideScreen(std::string_view key, AnimatedView::ViewCallback callback)
{
    if (AnimatedScreen* screen = FindActiveScreen(key))
        screen->Hide(std::move(callback));
}

void UiScreenManager::HideScreenImmediately(std::string_view key)
{
    if (AnimatedScreen* screen = FindActiveScreen(key))
        screen->HideImmediately();
}

void UiScreenManager::HideAllScreensImmediately(const std::vector<std::string>& exceptKeys)
{
    // Each hide takes its screen out of the list, so walk a copy.
    const std::vector<Engine::Ref<AnimatedScreen>> screens = activeScreens;
    for (const Engine::Ref<AnimatedScreen>& ref : screens)
    {
        AnimatedScreen* screen = ref.Get();
        // A hide can lead to the end of another screen in the copy, so the reference is tested
        // again on its turn.
        if (!screen)
            continue;
        const std::string_view key = screen->ScreenKey();
        if (std::find(exceptKeys.begin(), exceptKeys.end(), key) != exceptKeys.end())
            continue;
        screen->HideImmediately();
    }
}

bool UiScreenManager::IsScreenActive(std::string_view key)
{
    return FindActiveScreen(key) != nullptr;
}

AnimatedScreen* UiScreenManager::FindActiveScreen(std::string_view key)
{
    // Screens destroyed behind the manager's back (a scene load) are not active.
    std::erase_if(activeScreens, [](const Engine::Ref<AnimatedScreen>& screen) { return !screen; });
    // The purge above is what allows dereferencing the entries here without a check.
    for (const Engine::Ref<AnimatedScreen>& screen : activeScreens)
        if (screen->ScreenKey() == key)
            return screen.Get();
    return nullptr;
}

// Reads the key from the component prototypes stored in the template, so nothing has to be
// instantiated. Only the first node, the root, is searched. Its components lie in one run:
// firstComponent 4 with componentCount 3 tests indices 4, 5 and 6.
std::string_view UiScreenManager::KeyOf(const Engine::Template& screenTemplate)
{
    if (screenTemplate.Nodes().empty())
        return {};
    const Engine::Template::Node& root = screenTemplate.Nodes().front();
    const auto& components = screenTemplate.Components();
    for (int i = root.firstComponent; i < root.firstComponent + root.componentCount; ++i)
        if (const auto* screen = dynamic_cast<const AnimatedScreen*>(components[i].prototype.get()))
            return screen->ScreenKey();
    return {};
}

// The first match in storage order wins, and entries without an asset are passed over.
std::shared_ptr<const Engine::Template> UiScreenManager::GetScreenPrefab(std::string_view key)
{
    for (const Engine::TemplateRef<AnimatedScreen>& prefab : Storage().animatorScreens)
        if (prefab.asset && KeyOf(*prefab.asset) == key)
            return prefab.asset;
    Engine::Log::Info("[Module.Ui] Prefab with key = {} not found. Make sure prefab exists in ViewsStorage",
                      key);
    return nullptr;
}

Engine::Camera* UiScreenManager::UiCamera() const
{
    return uiCamera.Get();
}

// The settings travel as a copy inside std::any, so a reader has to cast to exactly
// DialogScreenSettings::Data. A type without settings still opens the dialog, with empty data.
AnimatedScreen* UiScreenManager::ShowDialogScreen(DialogScreenType type)
{
    std::any data;
    if (const DialogScreenSettings::Data* settings = DialogSettings().FindSettings(type))
        data = *settings;
    return ShowScreen(ModuleScreenKey::Dialog, std::move(data));
}

// Loaded once and then kept. LoadModuleAsset returns an object even on failure, so the dereference
// holds, but a failed load is not tried again.
const ViewsStorage& UiScreenManager::Storage()
{
    if (!viewsStorage)
        viewsStorage = LoadModuleAsset<ViewsStorage>(GetEngine(), ViewsStorage::ContentPath);
    return *viewsStorage;
}

const DialogScreenSettings& UiScreenManager::DialogSettings()
{
    if (!dialogPopupSettings)
        dialogPopupSettings =
            LoadModuleAsset<DialogScreenSettings>(GetEngine(), DialogScreenSettings::ContentPath);
    return *dialogPopupSettings;
}
} // namespace Module::Ui
