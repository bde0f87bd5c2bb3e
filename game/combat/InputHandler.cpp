/*
 * Turns the pointer state of button 0 into drag vectors, once per Update while sampling is on. A
 * press sets the anchors, holding measures against them, and a release zeroes the results, in that
 * order within one frame.
 */
#include "game/combat/InputHandler.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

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
        // Both anchors start at the press point, so a new drag does not inherit the distance from
        // the previous one.
        _startDeltaPos = position;
        _startDirectionPos = position;
        autoDirection = glm::vec3(0.0f);
        _inputOn = true;
    }
    if (input->GetMouseButton(0))
    {
        // Pressed at x 100, then held at 104 and 110: delta.x reads 4 then 10, while direction.x
        // reads 4 then 6 because its anchor moves along.
        delta = position - _startDeltaPos;
        direction = position - _startDirectionPos;
        _startDirectionPos = position;
        const float mouseX = input->GetAxis("Mouse X");
        if (CanGetAutoInput(mouseX))
            autoDirection = glm::vec3(mouseX, input->GetAxis("Mouse Y"), 0.0f);
    }
    // Handled last, so the zeros win over values the held branch may have written in this frame.
    if (input->GetMouseButtonUp(0))
    {
        delta = glm::vec3(0.0f);
        direction = glm::vec3(0.0f);
        autoDirection = glm::vec3(0.0f);
        _inputOn = false;
    }
}

bool InputHandler::CanGetAutoInput(float mouseX) const
{
    // With the default limit of 5, a mouseX of -5 is accepted and 8 is refused.
    return !avoidLargeDisplacements || std::fabs(mouseX) <= _maxDisplacement;
}
} // namespace Controls
