#include "game/combat/CameraController.h"

#include "engine/content/TypeRegistry.h"

namespace Controls
{
void CameraController::Describe(Engine::TypeBuilder<CameraController>& type)
{
    type.Name("CameraController");
}
} // namespace Controls
