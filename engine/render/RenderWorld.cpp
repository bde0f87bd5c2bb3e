/*
 * Finds the engine's RenderWorld, or adds one in the Render phase on first use.
 */
#include "engine/render/RenderWorld.h"

namespace Engine
{
RenderWorld& RenderWorld::Of(Engine& engine)
{
    if (RenderWorld* world = engine.GetSystem<RenderWorld>())
        return *world;
    return engine.AddSystem<RenderWorld>(FramePhase::Render);
}
} // namespace Engine
