#include "game/common/RandomDirectionExtension.h"

#include "engine/core/Random.h"

namespace Helpers
{
glm::vec3 RandomDirectionExtension::GetRandomDirection(Engine::Random& random)
{
    // Separate statements: the order of arguments in one call is unspecified,
    // and the draw order decides what a seed replays.
    const float x = random.Range(-1.0f, 1.0f);
    const float y = random.Range(-1.0f, 1.0f);
    const float z = random.Range(-1.0f, 1.0f);
    return {x, y, z};
}
} // namespace Helpers
