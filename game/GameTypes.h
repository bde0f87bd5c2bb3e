#pragma once

#include "engine/content/ContentValidator.h"

#include <vector>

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

// The game's own rules for its content, for `longshot validate` and the check
// before play (Engine::ValidateContent).
std::vector<Engine::TemplateCheck> GameContentChecks();
