#pragma once

namespace Engine
{
class TypeRegistry;

// Registers every engine component and data asset type that content can
// name. Called once at start-up (and by tests); calling it again is harmless.
// Each engine type that content uses is listed here, next to its own
// Describe, so that no registration depends on the linker keeping an object
// file alive.
void RegisterEngineTypes(TypeRegistry& registry);
} // namespace Engine
