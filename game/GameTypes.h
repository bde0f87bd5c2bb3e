#pragma once

namespace Engine
{
class TypeRegistry;
}

// Registers every game component, data asset and enumeration that content
// can name. Called once at start-up after RegisterEngineTypes (and by tests);
// calling it again is harmless. One line per type, each next to its own
// Describe, so that no registration depends on the linker keeping an object
// file alive.
void RegisterGameTypes(Engine::TypeRegistry& registry);
