#pragma once

#include "engine/core/Event.h"

namespace Entities
{
// A character's reaction to hits, as the HUD's damage marker sees it.
class IReact
{
public:
    virtual ~IReact() = default;
    // Raised on every hit of any of the character's hit zones.
    virtual Engine::Event<>& AttackedEvent() = 0;
};
} // namespace Entities
