#include "game/progression/LevelHandler.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/SaveTransaction.h"
#include "game/progression/GameControl.h"
#include "game/progression/ProgressStore.h"
#include "game/progression/SaveKeys.h"

namespace Controls
{
using StaticData::SaveKeys;

void LevelHandler::Describe(Engine::TypeBuilder<LevelHandler>& type)
{
    type.Name("LevelHandler").Field("forBuild", &LevelHandler::forBuild);
}

void LevelHandler::OnCreate()
{
    // The surviving handler already holds the numbers; this is the copy that
    // came back with the reloaded scene.
    if (Instance && Instance.Get() != this)
    {
        GetEngine().Destroy(GetSceneObject());
        return;
    }
    SceneSingleton<LevelHandler>::OnCreate();
    GetSceneObject().SetSurvivesSceneLoad(true);
    LoadSaves();
    _mainScene = SceneForLevel();
    Load(
        _mainScene, [this] { OnLoaded(); }, true);
}

void LevelHandler::LoadSaves()
{
    Engine::SaveStore& store = ProgressStore::Of(*this);
    _levelIndex = store.Load(SaveKeys::LevelIndex, _levelIndex);
    _levelTextIndex = store.Load(SaveKeys::LevelTextIndex, _levelTextIndex);
    // A level number below 1 cannot come from play; it would break the
    // location and cycle arithmetic, so a damaged save starts at level 1.
    if (_levelTextIndex < 1)
    {
        Engine::Log::Warning("LevelHandler: stored level number {} is not a level; using 1", _levelTextIndex);
        _levelTextIndex = 1;
    }
}

std::string LevelHandler::SceneForLevel()
{
    auto& scenes = GetEngine().Scenes();
    const int count = scenes.SceneCountInBuild();
    if (count > 0 && (_levelIndex < 0 || _levelIndex >= count))
    {
        // The build got shorter since the index was saved: start its cycle
        // again rather than load nothing. The level number is kept.
        Engine::Log::Warning("LevelHandler: stored scene index {} is outside the build of {} scenes; using 0",
                             _levelIndex, count);
        _levelIndex = 0;
    }
    return forBuild ? scenes.SceneNameAt(_levelIndex) : scenes.GetActiveSceneName();
}

void LevelHandler::NextLevel()
{
    if (_loading)
    {
        // A second request before the first load finished would skip a level.
        Engine::Log::Warning("LevelHandler: NextLevel while \"{}\" is still loading is ignored", _mainScene);
        return;
    }
    auto& scenes = GetEngine().Scenes();
    _levelIndex = _levelIndex < scenes.SceneCountInBuild() - 1 ? _levelIndex + 1 : 0;
    if (forBuild)
        _mainScene = scenes.SceneNameAt(_levelIndex);
    _levelTextIndex += 1;

    {
        // The template, the location and the level numbers only make sense
        // together: a kill between them would replay a level on the next
        // one's template.
        Engine::SaveStore& store = ProgressStore::Of(*this);
        Engine::SaveTransaction advance(store);
        OnNextLevel.Raise();
        store.Save(SaveKeys::LevelIndex, _levelIndex);
        store.Save(SaveKeys::LevelTextIndex, _levelTextIndex);
    }
    Load(
        _mainScene, [this] { OnLoaded(); }, false);
}

void LevelHandler::Restart()
{
    if (_loading)
    {
        Engine::Log::Warning("LevelHandler: Restart while \"{}\" is still loading is ignored", _mainScene);
        return;
    }
    OnRestart.Raise();
    Load(
        _mainScene, [this] { OnLoaded(); }, false);
}

void LevelHandler::Load(const std::string& name, std::function<void()> onLoaded, bool check)
{
    StartRoutine(LoadScene(name, std::move(onLoaded), check));
}

Engine::Routine LevelHandler::LoadScene(std::string nextScene, std::function<void()> onLoaded, bool check)
{
    auto& scenes = GetEngine().Scenes();
    if (check && !forBuild && scenes.GetActiveSceneName() == nextScene)
    {
        if (onLoaded)
            onLoaded();
        co_return;
    }
    _loading = true;
    Engine::SceneLoadOperation& operation = scenes.LoadSceneAsync(nextScene);
    while (!operation.isDone)
        co_await Engine::NextFrame();
    _loading = false;
    if (!operation.succeeded)
        Engine::Log::Error("LevelHandler: scene \"{}\" did not load: {}", nextScene, operation.error);
    if (onLoaded)
        onLoaded();
}

GameControl* LevelHandler::RememberedGameControl() const
{
    return _gameControl.Get();
}

void LevelHandler::OnLoaded()
{
    if (!_gameControl)
        _gameControl = GetEngine().Scenes().FindObjectOfType<GameControl>();
}
} // namespace Controls
