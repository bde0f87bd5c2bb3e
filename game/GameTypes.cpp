#include "game/GameTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/common/CollisionNotifier.h"
#include "game/common/CustomCollisionNotifier.h"
#include "game/toolkit/SDKInitializer.h"
#include "game/weapons/WeaponData.h"
#include "game/weapons/WeaponsController.h"
#include "game/weapons/WeaponsData.h"

void RegisterGameTypes(Engine::TypeRegistry& registry)
{
    // common
    registry.Register<Helpers::CollisionNotifier>();
    registry.Register<Helpers::CustomCollisionNotifier>();

    // weapons
    registry.Register<SO::WeaponData>();
    registry.Register<SO::WeaponsData>();
    registry.Register<Controls::WeaponsController>();

    // toolkit
    registry.Register<Korrin::KorrinToolKit::Runtime::SDKInitializer>();
}
