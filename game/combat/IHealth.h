#pragma once

#include "engine/core/Event.h"

namespace Entities
{
// A health pool as the HUD and the owners of characters see it.
class IHealth
{
public:
    virtual ~IHealth() = default;
    // Raised on every damage with health / initial health.
    virtual Engine::Event<float>& HealthChangedEvent() = 0;
    // Raised once, on death.
    virtual Engine::Event<>& DieEvent() = 0;
    virtual float InitialHealth() const = 0;
    virtual float Health() const = 0;
};
} // namespace Entities
