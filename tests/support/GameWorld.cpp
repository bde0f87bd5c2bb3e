/*
 * Builds a playable "Main" scene in code for tests, over generated level and location templates.
 * The constructor fills the level and location lists, the Use methods change what will be built,
 * and Boot installs a scene source and loads "Main". Each load goes through BuildMain, which
 * creates the controllers anew and counts the build; StepUntilLoaded watches that count to notice
 * a reload. Options that affect the build belong before Boot.
 */
#include "tests/support/GameWorld.h"

#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/Template.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/combat/CameraController.h"
#include "game/combat/InputHandler.h"
#include "game/progression/MissionsSystem.h"
#include "game/progression/MoneyHolder.h"
#include "game/ui/UISpawner.h"
#include "game/ui/framework/DialogScreenSettings.h"
#include "game/ui/framework/UiScreenManager.h"
#include "game/ui/framework/ViewsStorage.h"
#include "game/weapons/WeaponsController.h"
#include "game/weapons/WeaponsData.h"
#include "tests/support/UiReset.h"

#include <fmt/format.h>

namespace
{
// Each call returns a new database. The types go into the process-wide registry first, because
// templates name their components by type; this repeats for every world, so registering must
// tolerate repetition.
std::shared_ptr<Engine::ContentDatabase> SharedContent()
{
    Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
    RegisterGameTypes(Engine::TypeRegistry::Global());
    return std::make_shared<Engine::ContentDatabase>(std::string(LONGSHOT_CONTENT_DIR));
}
} // namespace

GameWorld::GameWorld() : content(SharedContent())
{
    UseLevels(3);
    for (int i = 0; i < 4; ++i)
    {
        // Doubled braces are literal braces to fmt, and {0} is used twice: i = 2 gives
        // "Location_2" with the title "L2".
        auto location = content->ParseTemplate(
            fmt::format(
                R"({{"name": "Location_{0}", "components": [{{"type": "Location", "fields": {{"title": "L{0}"}}}}]}})",
                i),
            fmt::format("locations/test/Location_{}.json", i));
        locations->locations.push_back(Engine::TemplateRef<Controls::Location>{location});
    }
}

GameWorld::~GameWorld()
{
    // Objects go first, while the content and lists they may use are still alive as members.
    DestroyAllObjects();
    if (_shippedScreens)
        Testing::ResetUi();
}

void GameWorld::UseLevels(int count, const std::string& setupFields)
{
    levels->levels.clear();
    // The fields are spliced in after "playerWeapon", so callers pass bare JSON members without
    // outer braces or a leading comma. An empty string adds no comma, which would break the JSON.
    const std::string more = setupFields.empty() ? std::string() : ", " + setupFields;
    for (int i = 0; i < count; ++i)
    {
        auto level =
            content->ParseTemplate(fmt::format(R"({{"name": "Level_{}", "components": [{{"type": "LevelSetup",
                "fields": {{"levelMissions": [{{"botType": "Enemy"}}], "playerWeapon": "Sniper"{}}}}}],
                "children": [{{"name": "Bots", "components": [{{"type": "BotsHolder"}}]}},
                             {{"name": "PlayerMarker"}}]}})",
                                               i, more),
                                   fmt::format("levels/test/Level_{}.json", i));
        levels->levels.push_back(Engine::TemplateRef<Controls::LevelSetup>{level});
    }
}

void GameWorld::UseShippedScreens()
{
    Testing::ResetUi();
    // BuildMain reads this flag to add the UI spawner, and the destructor reads it to reset the UI
    // again.
    _shippedScreens = true;
    Engine::UiSystem::Of(engine).screenSize = {1080.0f, 1920.0f};
    auto& manager = CreateWith<Module::Ui::UiScreenManager>("UiScreenManager");
    manager.viewsStorage =
        content->LoadAsset<Module::Ui::ViewsStorage>(Module::Ui::ViewsStorage::ContentPath);
    manager.dialogPopupSettings =
        content->LoadAsset<Module::Ui::DialogScreenSettings>(Module::Ui::DialogScreenSettings::ContentPath);
}

void GameWorld::UseExtraScenes(std::vector<std::string> names)
{
    // Read when the scenes are installed, which the first Boot does, so a later call does not
    // change that engine's scenes.
    _extraScenes = std::move(names);
}

void GameWorld::BuildMain(Engine::Engine& world)
{
    ++mainBuilds;
    world.CreateObject("LevelHandler").AddComponent<Controls::LevelHandler>();
    auto* weapons = world.CreateObject("Weapons").AddComponent<Controls::WeaponsController>();
    // Fields are filled in right after AddComponent, before the scene's first frame runs the Start
    // calls that may need them.
    weapons->data = content->LoadAsset<SO::WeaponsData>("weapons/WeaponsData.json");
    world.CreateObject("Money").AddComponent<Controls::MoneyHolder>();
    world.CreateObject("Missions").AddComponent<Controls::MissionsSystem>();
    world.CreateObject("Input").AddComponent<Controls::InputHandler>();
    world.CreateObject("Camera").AddComponent<Controls::CameraController>();
    auto* locationsHolder = world.CreateObject("Locations").AddComponent<Controls::LocationsHolder>();
    locationsHolder->locationStorage = locations;
    auto* game = world.CreateObject("Game").AddComponent<Controls::GameControl>();
    game->levelsData = levels;
    if (_shippedScreens)
        world.CreateObject("UISpawner").AddComponent<UI::UISpawner>();
    if (onBuildMain)
        onBuildMain(world);
}

void GameWorld::InstallScenes(Engine::Engine& world)
{
    auto source = std::make_unique<TestSceneSource>();
    // The builder captures this world, so the world must outlive any loading done by the engine
    // that receives the source.
    source->Add("Main",
                [this](Engine::Engine& built)
                {
                    BuildMain(built);
                    return true;
                });
    for (const std::string& name : _extraScenes)
        source->Add(name);
    world.Scenes().SetSource(std::move(source));
}

void GameWorld::Boot()
{
    if (!_scenesInstalled)
    {
        InstallScenes(engine);
        _scenesInstalled = true;
    }
    // On failure this leaves Boot without stepping; the calling test itself goes on unless it
    // checks for the failure.
    ASSERT_TRUE(engine.Scenes().LoadScene("Main"));
    Step();
}

void GameWorld::StepUntilLoaded()
{
    const int before = mainBuilds;
    // Gives up after five frames, so a load that does not happen cannot hang the test. If "Main"
    // is rebuilt in the second frame, three frames run in total. Loads of other scenes do not
    // raise the count.
    for (int i = 0; i < 5 && mainBuilds == before; ++i)
        Step();
    // The first frame of the new scene runs its Start calls.
    Step();
}

Controls::GameControl& GameWorld::Game() const
{
    // Valid only once "Main" has been built. A reload creates a new controller, so fetch it again
    // afterwards.
    return *Controls::GameControl::Instance;
}

Controls::LevelHandler& GameWorld::Handler() const
{
    return *Controls::LevelHandler::Instance;
}

Controls::LocationsHolder& GameWorld::Locations() const
{
    return *Controls::LocationsHolder::Instance;
}

std::string GameWorld::SpawnedLevel() const
{
    // Yields an empty string when no level is spawned.
    const Controls::LevelSetup* level = Game().currentLevel.Get();
    return level ? level->GetName() : std::string();
}
