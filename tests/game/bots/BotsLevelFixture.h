#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/storage/Storage.h"
#include "game/bots/BotBase.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotReact.h"
#include "game/bots/BotsHolder.h"
#include "game/bots/EnemyBase.h"
#include "game/bots/EnemyShoot.h"
#include "game/combat/CameraController.h"
#include "game/combat/Character.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelSetup.h"
#include "game/progression/MissionsSystem.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

// A level as the registry and the missions see it, built in code: the level
// root with its missions, the registry's object with bots below it (health,
// reaction, kind, a body with one mesh, a centre point), the camera
// controller and a game controller that spawns nothing and starts on that
// level. Progress is in memory.
class BotsLevel : public TestWorld
{
protected:
    BotsLevel()
    {
        Engine::Storage::OpenInMemory();
        level = &CreateWith<Controls::LevelSetup>("Level");
        botsRoot = &CreateObject("Bots", &level->GetSceneObject());
    }

    ~BotsLevel() override
    {
        DestroyAllObjects();
        Engine::Storage::Reset();
    }

    void UseMissions(const std::vector<BotType>& kinds)
    {
        level->levelMissions.clear();
        for (BotType kind : kinds)
            level->levelMissions.push_back(Controls::Mission{kind, 1, false});
    }

    // A bot of `kind` placed at `position`; Kind is the class that behaves.
    template <typename Kind = Bots::EnemyBase>
    Kind& AddBot(BotType type, glm::vec3 position = glm::vec3(0.0f), std::string name = "Bot")
    {
        Engine::SceneObject& object = CreateObject(name, botsRoot);
        object.GetTransform().SetPosition(position);
        Engine::SceneObject& body = CreateObject("Body", &object);
        Engine::SceneObject& mesh = CreateObject("Mesh", &body);
        mesh.AddComponent<Engine::MeshRenderer>();
        Engine::SceneObject& centre = CreateObject("Centre", &object);
        centre.GetTransform().SetLocalPosition(glm::vec3(0.0f, 1.0f, 0.0f));
        object.AddComponent<Bots::BotHealth>();
        object.AddComponent<Bots::BotReact>();
        if constexpr (std::is_base_of_v<Bots::EnemyBase, Kind>)
            object.AddComponent<Bots::EnemyShoot>();
        // The kind comes last: it looks its collaborators up when created.
        auto* bot = object.AddComponent<Kind>();
        bot->type = type;
        bot->character = body.AddComponent<Entities::Character>();
        bot->centerPoint = &centre;
        bot->controlPoint = &object;
        return *bot;
    }

    // Gathers the bots, creates the controller (and the missions when asked)
    // and runs the first frame, in which the controller initialises them.
    Bots::BotsHolder& Build(bool withMissions = true)
    {
        holder = botsRoot->AddComponent<Bots::BotsHolder>();
        camera = &CreateWith<Controls::CameraController>("Camera");
        if (withMissions)
            missions = &CreateWith<Controls::MissionsSystem>("Missions");
        // Inactive first, so the level is set before it would spawn one.
        Engine::SceneObject& game = CreateObject("Game");
        game.SetActive(false);
        control = game.AddComponent<Controls::GameControl>();
        control->currentLevel = level;
        game.SetActive(true);
        Step();
        return *holder;
    }

    static void Kill(Bots::BotBase& bot) { bot.Health()->Die(BodyPart::Body); }

    Controls::LevelSetup* level = nullptr;
    Engine::SceneObject* botsRoot = nullptr;
    Bots::BotsHolder* holder = nullptr;
    Controls::MissionsSystem* missions = nullptr;
    Controls::GameControl* control = nullptr;
    // Where the lose camera turns shows the target of a loss.
    Controls::CameraController* camera = nullptr;
};
