#pragma once

#include "engine/content/ContentDatabase.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameTypes.h"
#include "tests/support/TestWorld.h"

#include <string>

// A physics world that reads the game's real content, with the game's types registered.
class BotsContentWorld : public TestWorld
{
protected:
    BotsContentWorld()
    {
        Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
        RegisterGameTypes(Engine::TypeRegistry::Global());
        Engine::Physics::ResetSettings();
        Engine::PhysicsWorld::Of(engine);
    }
    ~BotsContentWorld() override { DestroyAllObjects(); }

    // Instantiates a content template, failing the test when it does not load.
    Engine::SceneObject* Spawn(const std::string& path, Engine::Transform* parent = nullptr)
    {
        auto source = content.LoadTemplate(path);
        EXPECT_NE(source, nullptr) << path << " does not load";
        if (!source)
            return nullptr;
        return source->Instantiate(engine, parent);
    }

    Engine::ContentDatabase content{LONGSHOT_CONTENT_DIR};
};
