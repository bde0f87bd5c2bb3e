#include "game/combat/InputHandler.h"

#include "engine/content/TypeRegistry.h"

namespace Controls
{
void InputHandler::Describe(Engine::TypeBuilder<InputHandler>& type)
{
    type.Name("InputHandler");
}
} // namespace Controls
