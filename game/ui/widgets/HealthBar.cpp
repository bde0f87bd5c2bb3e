/*
 * Shows health as the fill of an image and switches a separate holder object on and off. Both ways
 * of giving health end in the one-argument UpdateBar, which stops a NaN before it reaches the
 * image; the two-argument form first divides current by maximum.
 */
#include "game/ui/widgets/HealthBar.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

#include <cmath>

namespace UI
{
void HealthBar::Describe(Engine::TypeBuilder<HealthBar>& type)
{
    type.Name("HealthBar")
        .Field("activeOnStart", &HealthBar::activeOnStart)
        .Field("holder", &HealthBar::holder)
        .Field("barFill", &HealthBar::barFill);
}

void HealthBar::Start()
{
    UpdateBar(1.0f);
    SetHolderActive(activeOnStart);
}

void HealthBar::SetHolderActive(bool active)
{
    if (Engine::SceneObject* shown = holder.Get())
        shown->SetActive(active);
}

void HealthBar::Activate(float currentHealth, float maxHealth)
{
    // The holder is shown even if the values are then refused, in which case the old fill appears.
    SetHolderActive(true);
    UpdateBar(currentHealth, maxHealth);
}

void HealthBar::Deactivate()
{
    SetHolderActive(false);
}

void HealthBar::UpdateBar(float currentHealth, float maxHealth)
{
    // Dividing by zero would give infinity or NaN. Otherwise 30 of 120 passes on 0.25.
    if (maxHealth == 0.0f)
    {
        Engine::Log::Warning("HealthBar '{}': a maximum health of 0 has no fraction; bar left as it was",
                             GetName());
        return;
    }
    UpdateBar(currentHealth / maxHealth);
}

void HealthBar::UpdateBar(float healthRatio)
{
    // The image clamps to [0, 1] but would keep a NaN, which draws nothing sensible.
    if (std::isnan(healthRatio))
    {
        Engine::Log::Warning("HealthBar '{}': health fraction is not a number; bar left as it was",
                             GetName());
        return;
    }
    if (Engine::Image* fill = barFill.Get())
        fill->SetFillAmount(healthRatio);
}
} // namespace UI
