/*
 * Forwards queries to the current physics world and keeps the layer matrix and trigger setting for
 * the whole process. The settings live outside any world, so they can be set before one exists and
 * outlast it. Worlds read them back while filtering pairs and rays, so a change needs no
 * notification.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>

namespace Engine
{
namespace
{
// The project's collision matrix and query setting, shared like the layer names.
struct PhysicsSettings
{
    // Row a, bit b is set when layers a and b touch. Both halves of the matrix are kept equal, so
    // a lookup may start from either layer.
    std::array<std::uint32_t, 32> layerMasks;
    bool queriesHitTriggers = false;

    PhysicsSettings() { layerMasks.fill(0xFFFFFFFFu); }
};

PhysicsSettings& Settings()
{
    static PhysicsSettings settings;
    return settings;
}

bool ValidLayer(int layer)
{
    return layer >= 0 && layer < 32;
}

// No world yet means no collider was ever enabled: nothing to hit, which is
// an answer, not a fault.
PhysicsWorld* World()
{
    return PhysicsWorld::Current();
}
} // namespace

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask layerMask,
                      RaycastHit& hit, QueryTriggerInteraction triggers)
{
    PhysicsWorld* world = World();
    return world && world->Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask)
{
    // The default infinite distance is accepted; the world clips it to its own longest query.
    return Raycast(origin, direction, maxDistance, layerMask, hit, QueryTriggerInteraction::UseGlobal);
}

int Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask layerMask,
                        std::vector<RaycastHit>& hits, QueryTriggerInteraction triggers)
{
    PhysicsWorld* world = World();
    // Hits are appended, nearest first, and the vector is not cleared; the result counts only the
    // ones this call added.
    return world ? world->RaycastAll(origin, direction, maxDistance, layerMask, hits, triggers) : 0;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore)
{
    // Of creates the world if there is none yet, so a pair can be ignored before either collider
    // is enabled.
    PhysicsWorld::Of(a.GetEngine()).IgnoreCollision(a, b, ignore);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore)
{
    if (!ValidLayer(a) || !ValidLayer(b))
    {
        Log::Warning("Physics::IgnoreLayerCollision: layers must be 0 to 31, got {} and {}", a, b);
        return;
    }
    auto& masks = Settings().layerMasks;
    const std::uint32_t bitA = 1u << static_cast<unsigned>(a);
    const std::uint32_t bitB = 1u << static_cast<unsigned>(b);
    // Ignoring layers 3 and 5 clears bit 5 in row 3 and bit 3 in row 5. With a equal to b, both
    // lines change the same bit.
    if (ignore)
    {
        masks[static_cast<std::size_t>(a)] &= ~bitB;
        masks[static_cast<std::size_t>(b)] &= ~bitA;
    }
    else
    {
        masks[static_cast<std::size_t>(a)] |= bitB;
        masks[static_cast<std::size_t>(b)] |= bitA;
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b)
{
    if (!ValidLayer(a) || !ValidLayer(b))
        return false;
    return (Settings().layerMasks[static_cast<std::size_t>(a)] & (1u << static_cast<unsigned>(b))) == 0;
}

std::uint32_t Physics::GetLayerCollisionMask(int layer)
{
    // An invalid layer gets an empty mask, so it touches nothing.
    return ValidLayer(layer) ? Settings().layerMasks[static_cast<std::size_t>(layer)] : 0u;
}

bool Physics::QueriesHitTriggers()
{
    return Settings().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit)
{
    Settings().queriesHitTriggers = hit;
}

void Physics::SyncTransforms()
{
    // Queries sync by themselves once per frame or after a registration change; a transform moved
    // later in the same frame needs this call to be seen.
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->SyncTransforms();
}

void Physics::ResetSettings()
{
    Settings() = PhysicsSettings{};
}
} // namespace Engine
