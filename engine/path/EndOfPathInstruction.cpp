/*
 * Ties each way of handling the ends of a path to the string that stands for it in content.
 */
#include "engine/path/EndOfPathInstruction.h"

#include "engine/content/TypeRegistry.h"

namespace Engine
{
void Describe(EnumBuilder<EndOfPathInstruction>& type)
{
    type.Name("EndOfPathInstruction")
        .Value("Loop", EndOfPathInstruction::Loop)
        .Value("Reverse", EndOfPathInstruction::Reverse)
        .Value("Stop", EndOfPathInstruction::Stop);
}
} // namespace Engine
