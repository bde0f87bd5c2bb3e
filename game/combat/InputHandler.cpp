/*
 * Turns the mouse position and its per-frame movement into drag vectors that other code reads
 * between updates. Press, hold and release are handled in that order within one frame: the press
 * sets the origins, the hold measures against them, and the release zeroes the vectors. Nothing is
 * sampled until Toggle switches it on.
 */
#include "game/combat/InputHandler.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace Controls
{
void InputHandler::Describe(Engine::TypeBuilder<InputHandler>& type)
{
    type.Name("InputHandler")
        .Field("avoidLargeDisplacements", &InputHandler::avoidLargeDisplacements)
        .Field("maxDisplacement", &InputHandler::_maxDisplacement);
}

void InputHandler::Update()
{
    if (!_enabled)
        return;
    // Systems live as long as the engine, so the lookup is done once.
    if (!_input)
        _input = GetEngine().GetSystem<Engine::Input>();
    const Engine::Input* input = _input;
    if (!input)
        return;

    const glm::vec2 pointer = input->MousePosition();
    const glm::vec3 position{pointer.x, pointer.y, 0.0f};

    if (input->GetMouseButtonDown(0))
    {
        _startDeltaPos = position;
        _startDirectionPos = position;
        autoDirection = glm::vec3(0.0f);
        _inputOn = true;
        _lastMoveX = 0.0f;
    }
    if (input->GetMouseButton(0))
    {
        delta = position - _startDeltaPos;
        direction = position - _startDirectionPos;
        _startDirectionPos = position;
        const float height = Engine::UiSystem::Of(GetEngine()).screenSize.y;
        const glm::vec2 move = height > 0.0f ? input->MouseDelta() / height : glm::vec2(0.0f);
        if (CanGetAutoInput(move.x))
            autoDirection = glm::vec3(move.x, move.y, 0.0f);
        // Stored even when the frame was refused, so a movement that goes on at that size passes
        // on the next frame.
        _lastMoveX = move.x;
    }
    if (input->GetMouseButtonUp(0))
    {
        delta = glm::vec3(0.0f);
        direction = glm::vec3(0.0f);
        autoDirection = glm::vec3(0.0f);
        _inputOn = false;
        _lastMoveX = 0.0f;
    }
}

// With a limit of 0.2 and a previous move of 0.1, a move of 0.35 passes because it is within 4
// times 0.1, while 0.5 is refused. Right after a press the previous move is 0, so the limit alone
// decides.
bool InputHandler::CanGetAutoInput(float moveX) const
{
    const float size = std::fabs(moveX);
    return !avoidLargeDisplacements || size <= _maxDisplacement || size <= JumpGrowth * std::fabs(_lastMoveX);
}
} // namespace Controls
