#pragma once

#include "engine/core/Engine.h"

namespace Sdk
{
// Delivers the SDK stand-ins' notifications once per frame, on the main
// thread, at the engine's real time:
//   engine.AddSystem<Sdk::MainThreadQueueSystem>(Engine::FramePhase::Input);
class MainThreadQueueSystem : public Engine::EngineSystem
{
public:
    void Run(Engine::Engine& engine) override;
};
} // namespace Sdk
