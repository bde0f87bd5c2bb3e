#include "game/GameTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/common/CollisionNotifier.h"
#include "game/common/CustomCollisionNotifier.h"
#include "game/toolkit/SDKInitializer.h"

void RegisterGameTypes(Engine::TypeRegistry& registry)
{
    // common
    registry.Register<Helpers::CollisionNotifier>();
    registry.Register<Helpers::CustomCollisionNotifier>();

    // toolkit
    registry.Register<Korrin::KorrinToolKit::Runtime::SDKInitializer>();
}
