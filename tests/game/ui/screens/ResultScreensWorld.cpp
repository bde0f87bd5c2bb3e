#include "tests/game/ui/screens/ResultScreensWorld.h"

#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/storage/Storage.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/bots/BotsHolder.h"
#include "game/combat/CameraController.h"
#include "game/combat/InputHandler.h"
#include "game/progression/LocationsHolder.h"
#include "game/progression/MissionsSystem.h"
#include "game/progression/MoneyHolder.h"
#include "game/toolkit/KorrinToolKit.h"
#include "game/toolkit/core/WallClock.h"
#include "game/toolkit/settings/Encryption.h"
#include "game/toolkit/settings/SDKSettings.h"
#include "game/ui/UISpawner.h"
#include "game/ui/framework/DialogScreenSettings.h"
#include "game/ui/framework/ViewsStorage.h"
#include "game/weapons/WeaponsController.h"
#include "game/weapons/WeaponsData.h"
#include "sdk/Haptics.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/Reachability.h"
#include "tests/support/KeyFileForTests.h"
#include "tests/support/ToolkitReset.h"
#include "tests/support/UiReset.h"

#include <fmt/format.h>
#include <vector>

namespace Runtime = Korrin::KorrinToolKit::Runtime;

ResultScreensWorld::ResultScreensWorld() : input(engine.AddSystem<Engine::Input>(Engine::FramePhase::Input))
{
    Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
    RegisterGameTypes(Engine::TypeRegistry::Global());
    Engine::Storage::OpenInMemory();
    ResetStatics();
    Testing::ResetToolkit();
    Sdk::Haptics::ResetForTests();
    Sdk::Haptics::SetEnabled(true);
    Sdk::Reachability::SetOffline(false);
    content = std::make_shared<Engine::ContentDatabase>(LONGSHOT_CONTENT_DIR);
    input.SetSource(&pointer);
    Engine::UiSystem::Of(engine).screenSize = {1080.0f, 1920.0f};

    for (int i = 0; i < 3; ++i)
    {
        auto level =
            content->ParseTemplate(fmt::format(R"({{"name": "Level_{}", "components": [{{"type": "LevelSetup",
                "fields": {{"levelMissions": [{{"botType": "Enemy"}}], "playerWeapon": "Sniper",
                            "levelReward": 60, "headShotBonus": 10}}}}],
                "children": [{{"name": "Bots", "components": [{{"type": "BotsHolder"}}]}},
                             {{"name": "PlayerMarker"}}]}})",
                                               i),
                                   fmt::format("levels/test/Level_{}.json", i));
        levels->levels.push_back(Engine::TemplateRef<Controls::LevelSetup>{level});
        auto location = content->ParseTemplate(
            fmt::format(R"({{"name": "Location_{0}", "components": [{{"type": "Location"}}]}})", i),
            fmt::format("locations/test/Location_{}.json", i));
        locations->locations.push_back(Engine::TemplateRef<Controls::Location>{location});
    }

    // The manager survives the scene loads, as in the game.
    CreateWith<Engine::EventSystem>("EventSystem").GetSceneObject().SetSurvivesSceneLoad(true);
    auto& manager = CreateWith<Module::Ui::UiScreenManager>("UiScreenManager");
    manager.viewsStorage =
        content->LoadAsset<Module::Ui::ViewsStorage>(Module::Ui::ViewsStorage::ContentPath);
    manager.dialogPopupSettings =
        content->LoadAsset<Module::Ui::DialogScreenSettings>(Module::Ui::DialogScreenSettings::ContentPath);

    auto source = std::make_unique<TestSceneSource>();
    source->Add("Main",
                [this](Engine::Engine& built)
                {
                    BuildMain(built);
                    return true;
                });
    engine.Scenes().SetSource(std::move(source));
}

ResultScreensWorld::~ResultScreensWorld()
{
    DestroyAllObjects();
    ResetStatics();
    Testing::ResetToolkit();
    Runtime::WallClock::Use(nullptr);
    Runtime::ToolkitPreferences::Use(nullptr);
    Sdk::Haptics::ResetForTests();
    Sdk::Reachability::SetOffline(false);
    engine.time.timeScale = 1.0f;
    Engine::Storage::Reset();
}

void ResultScreensWorld::ResetStatics()
{
    Testing::ResetUi();
    Controls::LevelHandler::ResetInstance();
}

void ResultScreensWorld::BuildMain(Engine::Engine& world)
{
    ++mainBuilds;
    world.CreateObject("LevelHandler").AddComponent<Controls::LevelHandler>();
    auto* weapons = world.CreateObject("Weapons").AddComponent<Controls::WeaponsController>();
    weapons->data = content->LoadAsset<SO::WeaponsData>("weapons/WeaponsData.json");
    world.CreateObject("Money").AddComponent<Controls::MoneyHolder>();
    world.CreateObject("Missions").AddComponent<Controls::MissionsSystem>();
    world.CreateObject("Input").AddComponent<Controls::InputHandler>();
    world.CreateObject("Camera").AddComponent<Controls::CameraController>();
    world.CreateObject("UISpawner").AddComponent<UI::UISpawner>();
    auto* locationsHolder = world.CreateObject("Locations").AddComponent<Controls::LocationsHolder>();
    locationsHolder->locationStorage = locations;
    auto* game = world.CreateObject("Game").AddComponent<Controls::GameControl>();
    game->levelsData = levels;
}

void ResultScreensWorld::Boot()
{
    ASSERT_TRUE(engine.Scenes().LoadScene("Main"));
    Step();
}

void ResultScreensWorld::WinAndWaitForTheWinScreen()
{
    Game().StartGame();
    Game().Win();
    // The win screen follows a second of real time; its first frame comes next.
    StepSeconds(1.0f);
    Step(2);
}

void ResultScreensWorld::StepUntilReloaded()
{
    const int before = mainBuilds;
    for (int i = 0; i < 5 && mainBuilds == before; ++i)
        Step();
    Step();
}

void ResultScreensWorld::StartToolkit()
{
    Runtime::WallClock::Use(&clock);
    Runtime::ToolkitPreferences::Use(&preferences);
    auto settings = std::make_unique<Runtime::SDKSettings>();
    settings->SetKeyFileText(Testing::EncryptKeyFile(Testing::KeyFileJson(Testing::AllKeys()),
                                                     Runtime::Encryption::BuildKey(),
                                                     Runtime::Encryption::BuildIv()),
                             "test keys");
    Runtime::SDKSettings::ReplaceForTests(std::move(settings));
    Runtime::KorrinToolKit::Instance().Initilize();
    PumpSdk(0.2); // the ad network is up
    PumpSdk(0.5); // the first ads are loaded
    toolkitStarted = true;
}

void ResultScreensWorld::PumpSdk(double seconds)
{
    auto& queue = Sdk::MainThreadQueue::Main();
    queue.Pump(queue.Now() + seconds);
}

void ResultScreensWorld::Tap(Module::Ui::AnimatedScreen& screen, const std::string& path)
{
    Engine::Transform* part = screen.GetTransform().Find(path);
    ASSERT_NE(part, nullptr) << path;
    auto* rect = part->GetSceneObject().GetComponent<Engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << path;
    pointer.Tap(rect->GetScreenRect().Center());
    Step(3);
}

bool ResultScreensWorld::Shows(const char* key) const
{
    return Module::Ui::UiScreenManager::Instance->IsScreenActive(key);
}

Engine::SaveStore& ResultScreensWorld::Saves()
{
    return Engine::Storage::Saves();
}
