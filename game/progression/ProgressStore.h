#pragma once

#include "engine/core/Engine.h"
#include "engine/storage/SaveStore.h"

#include <memory>

namespace Engine
{
class Component;
class StorageDatabase;
} // namespace Engine

namespace Controls
{
// Where the game's progress is kept for one running engine. The program plays
// on the process's store (Engine::Storage::Saves(), opened on the player's
// data directory before any scene); a test or tool that wants a store of its
// own adds a ProgressStore system to its engine, and every component of that
// engine then saves into it:
//
//   engine.AddSystem<Controls::ProgressStore>(Engine::FramePhase::Input);        // in memory
//   engine.AddSystem<Controls::ProgressStore>(phase, StorageDatabase::Open(dir)); // on disk
//
// Components never keep the store across frames; they ask Of(*this) when they
// load or save.
class ProgressStore final : public Engine::EngineSystem
{
public:
    // A store of its own in memory.
    ProgressStore();
    explicit ProgressStore(std::shared_ptr<Engine::StorageDatabase> database);

    Engine::SaveStore& Store() { return *_store; }

    // The engine's own store if it has a ProgressStore, else the process's.
    static Engine::SaveStore& Of(const Engine::Engine& engine);
    static Engine::SaveStore& Of(const Engine::Component& component);

    // Nothing to do per frame: every save is written when it is made.
    void Run(Engine::Engine& /*engine*/) override {}

private:
    std::unique_ptr<Engine::SaveStore> _store;
};
} // namespace Controls
