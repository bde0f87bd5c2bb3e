#include "sdk/MainThreadQueueSystem.h"

#include "sdk/MainThreadQueue.h"

namespace Sdk
{
void MainThreadQueueSystem::Run(Engine::Engine& engine)
{
    // Real time: ads and answers keep coming while the game is paused.
    MainThreadQueue::Main().Pump(static_cast<double>(engine.time.unscaledTime));
}
} // namespace Sdk
