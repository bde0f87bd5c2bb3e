#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/common/SceneSingleton.h"

#include <functional>
#include <string>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Controls
{
class GameControl;

// The one game object that outlives every level: it keeps the level number
// and the scene index, reloads the main scene for each level and each retry,
// and saves its numbers before the next scene starts loading. A copy that
// arrives with a reloaded scene removes itself.
class LevelHandler : public Helpers::SceneSingleton<LevelHandler>
{
public:
    static void Describe(Engine::TypeBuilder<LevelHandler>& type);

    // After the numbers advanced, before they are saved and the scene loads.
    Engine::Event<> OnNextLevel;
    // Before the scene reloads for a retry.
    Engine::Event<> OnRestart;

    // True: every scene of the build is a level, played in build order.
    // False: the main scene is reloaded for every level.
    bool forBuild = false;

    // The level number the player sees, from 1.
    int LevelTextIndex() const { return _levelTextIndex; }
    // The build index of the level's scene.
    int LevelIndex() const { return _levelIndex; }
    const std::string& MainScene() const { return _mainScene; }
    // A scene load started here has not finished yet.
    bool IsLoading() const { return _loading; }
    // The game controller of the loaded scene, found after each load.
    GameControl* RememberedGameControl() const;

    void OnCreate() override;

    void NextLevel();
    void Restart();
    // Loads any scene; with check set, a scene that is already the active one
    // is not loaded again.
    void Load(const std::string& name, std::function<void()> onLoaded, bool check);
    Engine::Routine LoadScene(std::string nextScene, std::function<void()> onLoaded, bool check);

private:
    void LoadSaves();
    std::string SceneForLevel();
    void OnLoaded();

    std::string _mainScene = "Main";
    int _levelIndex = 0;
    int _levelTextIndex = 1;
    Engine::Ref<GameControl> _gameControl;
    bool _loading = false;
};
} // namespace Controls
