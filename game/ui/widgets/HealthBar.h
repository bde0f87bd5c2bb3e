#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace UI
{
// A fill bar for health: the player's on the in-game screen, the bots'
// floating over their heads.
class HealthBar : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<HealthBar>& type);

    // Whether the bar shows from the first frame.
    bool activeOnStart = true;
    // What is shown and hidden.
    Engine::Ref<Engine::SceneObject> holder;
    Engine::Ref<Engine::Image> barFill;

    void Start() override;

    void Activate(float currentHealth, float maxHealth);
    void Deactivate();
    void UpdateBar(float currentHealth, float maxHealth);
    void UpdateBar(float healthRatio);

private:
    void SetHolderActive(bool active);
};
} // namespace UI
