#include "engine/content/RegisterEngineTypes.h"

#include "engine/animation/RegisterAnimationTypes.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBlendSettings.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/TypeRegistry.h"
#include "engine/path/PathCreator.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/RegisterUiTypes.h"

namespace Engine
{
void RegisterEngineTypes(TypeRegistry& registry)
{
    // Modules with many types keep their own list; single types are named
    // here. Enums need no entry: their names travel with the fields.
    RegisterAnimationTypes(registry);
    RegisterAudioTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterRenderTypes(registry);
    RegisterUiTypes(registry);
    registry.Register<Camera>();
    registry.Register<CameraBrain>();
    registry.Register<VirtualCamera>();
    registry.Register<CameraBlendSettings>();
    registry.Register<PathCreator>();
}
} // namespace Engine
