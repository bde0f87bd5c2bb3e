/*
 * Writes the reward amount and plays a grow, hold and shrink animation on the label's scale.
 */
#include "game/ui/screens/ChestRewardUI.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/NumberText.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace UI
{
void ChestRewardUI::Describe(Engine::TypeBuilder<ChestRewardUI>& type)
{
    type.Name("ChestRewardUI")
        .Field("rectTransform", &ChestRewardUI::rectTransform)
        .Field("counter", &ChestRewardUI::counter)
        .Required();
}

void ChestRewardUI::SetReward(float amount)
{
    if (Engine::Text* text = counter.Get())
        text->text = "+" + Engine::NumberText::Default(amount);
    Engine::Transform& t = GetTransform();
    Engine::TweenManager& tweens = GetEngine().Tweens();
    // A second reward may arrive while the first is still animating; both tweens drive the same
    // scale, so the old pair has to stop first.
    _in.Kill();
    _out.Kill();
    t.SetLocalScale(glm::vec3(0.0f));
    // Real time, like the screen around it.
    _in = tweens.Scale(t, glm::vec3(1.0f), 0.15f).SetClock(Engine::TweenClock::Real).SetTarget(this);
    // Both tweens are created together, so the delay counts from now: grown at 0.15 s, held for 1
    // s, shrinking from 1.15 s and gone at 1.3 s.
    _out = tweens.Scale(t, glm::vec3(0.0f), 0.15f)
               .SetDelay(1.15f)
               .SetClock(Engine::TweenClock::Real)
               .SetTarget(this);
}

void ChestRewardUI::OnDestroy()
{
    _in.Kill();
    _out.Kill();
}
} // namespace UI
