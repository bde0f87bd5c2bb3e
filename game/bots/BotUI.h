#pragma once

#include "engine/animation/LookAtConstraint.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/ui/widgets/HealthBar.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Bots
{
// The health bar floating over a bot, kept turned towards the main camera.
class BotUI : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<BotUI>& type);

    Engine::Ref<UI::HealthBar> healthBar;
    Engine::Ref<Engine::LookAtConstraint> lookAtConstraint;

    void Start() override;

    UI::HealthBar* HealthBar() const { return healthBar.Get(); }
};
} // namespace Bots
