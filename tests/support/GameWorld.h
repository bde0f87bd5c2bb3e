#pragma once

#include "engine/content/ContentDatabase.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelHandler.h"
#include "game/progression/LevelsData.h"
#include "game/progression/LocationsHolder.h"
#include "game/progression/LocationsStorage.h"
#include "tests/support/ProgressionWorld.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The main scene of a level as the game builds it, in code: the surviving
// level handler, the game controller over a list of simple level templates,
// the locations, the money, the missions, the weapons (from the shipped
// catalogue) and the seeds of the combat singletons. Progress is a fresh
// in-memory store, so Boot() is a first start unless a test saved first.
class GameWorld : public ProgressionWorld
{
protected:
    GameWorld();
    ~GameWorld() override;

    // `count` level templates; template i is named "Level_i". `setupFields`
    // are more LevelSetup fields for every level, as JSON members.
    void UseLevels(int count, const std::string& setupFields = {});
    // The shipped screens over the level: a surviving screen manager with the
    // shipped views and dialog settings, a UI spawner in every build of
    // "Main", and a phone-sized screen. The process-wide UI is reset here and
    // when the world goes.
    void UseShippedScreens();
    // Scenes of the build besides "Main" (which is always first).
    void UseExtraScenes(std::vector<std::string> names);
    // Loads "Main" and runs its first frame.
    void Boot();
    // Gives another engine the same build ("Main" first, then the extras).
    void InstallScenes(Engine::Engine& world);
    // Runs frames until the pending scene load has happened.
    void StepUntilLoaded();

    Controls::GameControl& Game() const;
    Controls::LevelHandler& Handler() const;
    Controls::LocationsHolder& Locations() const;
    // The name of the level template spawned in this load.
    std::string SpawnedLevel() const;

    std::shared_ptr<Engine::ContentDatabase> content;
    std::shared_ptr<SO::LevelsData> levels = std::make_shared<SO::LevelsData>();
    std::shared_ptr<SO::LocationsStorage> locations = std::make_shared<SO::LocationsStorage>();
    // Runs at the end of every build of "Main", for extras of one test.
    std::function<void(Engine::Engine&)> onBuildMain;
    // How often "Main" was built.
    int mainBuilds = 0;

private:
    void BuildMain(Engine::Engine& world);
    std::vector<std::string> _extraScenes;
    bool _scenesInstalled = false;
    bool _shippedScreens = false;
};
