/*
 * Draws random aim points from the bounds of the configured colliders. GetBodyPoint takes a single
 * draw, while GetIgnorePoint draws again as long as the point falls in the excluded bounds.
 * Without the area it needs, either one warns and gives the component's own position.
 */
#include "game/combat/DamageZone.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Bounds.h"

namespace Player
{
void DamageZone::Describe(Engine::TypeBuilder<DamageZone>& type)
{
    type.Name("DamageZone")
        .Field("bodyArea", &DamageZone::bodyArea)
        .Field("ignoreArea", &DamageZone::ignoreArea)
        .Field("ignoreExcludeArea", &DamageZone::ignoreExcludeArea);
}

glm::vec3 DamageZone::RandomPointIn(const Engine::Collider& area)
{
    const Engine::Bounds bounds = area.GetBounds();
    const glm::vec3 min = bounds.Min();
    const glm::vec3 max = bounds.Max();
    Engine::Random& random = GetEngine().random;
    const float x = random.Range(min.x, max.x);
    const float y = random.Range(min.y, max.y);
    // Depth is fixed at the centre, so points spread over x and y only, and the excluded bounds
    // must reach this z to reject anything.
    return {x, y, bounds.center.z};
}

glm::vec3 DamageZone::GetBodyPoint()
{
    if (const Engine::Collider* area = bodyArea.Get())
        return RandomPointIn(*area);
    Engine::Log::Warning("DamageZone '{}': no body area", GetSceneObject().GetName());
    return GetTransform().GetPosition();
}

glm::vec3 DamageZone::GetIgnorePoint()
{
    const Engine::Collider* area = ignoreArea.Get();
    if (!area)
    {
        Engine::Log::Warning("DamageZone '{}': no ignore area", GetSceneObject().GetName());
        return GetTransform().GetPosition();
    }
    const Engine::Collider* exclude = ignoreExcludeArea.Get();
    glm::vec3 point = RandomPointIn(*area);
    if (!exclude)
        return point;
    const Engine::Bounds excluded = exclude->GetBounds();
    // Counting starts at 1 because the draw above is the first: 63 more make 64.
    for (int draw = 1; draw < MaxIgnoreDraws && excluded.Contains(point); ++draw)
        point = RandomPointIn(*area);
    // The final draw leaves the loop on the count, untested, so it is tested here. A point still
    // inside is returned all the same.
    if (excluded.Contains(point))
        Engine::Log::Warning("DamageZone '{}': the ignore area lies inside the excluded one",
                             GetSceneObject().GetName());
    return point;
}
} // namespace Player
