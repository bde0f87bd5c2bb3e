/*
 * Builds the world the menu tests run in and turns layout paths into pointer taps. The constructor
 * clears shared state, sets up levels and screens, and installs a hook that adds the player and
 * the main menu to the main scene. The destructor clears the same state, so one test cannot leak
 * into the next.
 */
#include "tests/game/ui/menus/MenusWorld.h"

#include "engine/content/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/PlayerBase.h"
#include "game/ui/menus/MainMenu.h"
#include "sdk/Haptics.h"
#include "sdk/Reachability.h"
#include "tests/support/ToolkitReset.h"
#include "tests/support/UiReset.h"

MenusWorld::MenusWorld() : input(engine.AddSystem<Engine::Input>(Engine::FramePhase::Input))
{
    ResetStatics();
    Testing::ResetToolkit();
    Sdk::Haptics::ResetForTests();
    Sdk::Haptics::SetEnabled(true);
    Sdk::Reachability::SetOffline(false);
    input.SetSource(&pointer);
    UseLevels(3, R"("levelReward": 60, "headShotBonus": 10)");
    // Kept across loads because the hook below does not create one for the new scene.
    CreateWith<Engine::EventSystem>("EventSystem").GetSceneObject().SetSurvivesSceneLoad(true);
    UseShippedScreens();
    // Captures this, so the hook must not run after the fixture is gone.
    onBuildMain = [this](Engine::Engine& world)
    {
        auto player = content->LoadTemplate("templates/player/Player.json");
        if (Engine::SceneObject* root = player ? Engine::Instantiate(world, *player) : nullptr)
            if (auto* game = world.Scenes().FindObjectOfType<Controls::GameControl>())
                game->player = root->GetComponent<Player::PlayerBase>();
        if (auto menu = content->LoadTemplate("templates/ui/MainMenu.json"))
            Engine::Instantiate(world, *menu);
    };
}

MenusWorld::~MenusWorld()
{
    // Objects go first, while the singletons they may still reach during teardown exist.
    DestroyAllObjects();
    ResetStatics();
    Testing::ResetToolkit();
    Sdk::Haptics::ResetForTests();
    Sdk::Reachability::SetOffline(false);
    engine.time.timeScale = 1.0f;
}

void MenusWorld::ResetStatics()
{
    Testing::ResetUi();
    Controls::LevelHandler::ResetInstance();
}

void MenusWorld::Tap(Engine::SceneObject& root, const std::string& path)
{
    // An empty path taps the root itself.
    Engine::Transform* part = path.empty() ? &root.GetTransform() : root.GetTransform().Find(path);
    ASSERT_NE(part, nullptr) << path;
    auto* rect = part->GetSceneObject().GetComponent<Engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << path;
    pointer.Tap(rect->GetScreenRect().Center());
    // Gives the press and the release frames in which to be handled.
    Step(3);
}

void MenusWorld::TapPlayArea()
{
    pointer.Tap({540.0f, 1000.0f});
    Step(3);
}

bool MenusWorld::Shows(const char* key) const
{
    return Module::Ui::UiScreenManager::Instance->IsScreenActive(key);
}

UI::MainMenu* MenusWorld::Menu()
{
    return engine.Scenes().FindObjectOfType<UI::MainMenu>();
}
