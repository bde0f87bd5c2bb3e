/*
 * Puts the element into its starting state at once and hands the way back to tweens, which run on
 * the real clock. Scale and position are independent and share only the start delay.
 */
#include "game/ui/menus/AppearAnimate.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace UI::Utils
{
void AppearAnimate::Describe(Engine::TypeBuilder<AppearAnimate>& type)
{
    type.Name("AppearAnimate")
        .Field("startDelay", &AppearAnimate::startDelay)
        .Field("scaleAnimate", &AppearAnimate::scaleAnimate)
        .Field("scaleDuration", &AppearAnimate::scaleDuration)
        .Field("scaleEase", &AppearAnimate::scaleEase)
        .Field("positionAnimate", &AppearAnimate::positionAnimate)
        .Field("moveDuration", &AppearAnimate::moveDuration)
        .Field("offset", &AppearAnimate::offset)
        .Field("moveEase", &AppearAnimate::moveEase);
}

void AppearAnimate::Start()
{
    Engine::Transform& transform = GetTransform();
    Engine::TweenManager& tweens = GetEngine().Tweens();
    if (scaleAnimate)
    {
        // Set before the delayed tween begins, or the element would stand at full size during the
        // delay. The tween ends at scale 1, whatever scale the element had before.
        transform.SetLocalScale(glm::vec3(0.0f));
        tweens.Scale(transform, 1.0f, scaleDuration)
            .SetEase(scaleEase)
            .SetDelay(startDelay)
            .SetClock(Engine::TweenClock::Real);
    }
    if (!positionAnimate)
        return;
    // A UI element's place is its anchored position; the layout ignores the
    // transform's.
    if (auto* rect = GetSceneObject().GetComponent<Engine::RectTransform>())
    {
        // The resting place must be read before the shift, as it is the tween's target. Home (100,
        // 50) with offset (-300, 0, 0) starts at (-200, 50) and slides back; the offset's z is
        // dropped here.
        const glm::vec2 home = rect->anchoredPosition;
        rect->anchoredPosition = home + glm::vec2(offset);
        tweens.AnchorMove(*rect, home, moveDuration)
            .SetEase(moveEase)
            .SetDelay(startDelay)
            .SetClock(Engine::TweenClock::Real);
        return;
    }
    const glm::vec3 home = transform.GetLocalPosition();
    transform.SetLocalPosition(home + offset);
    tweens.LocalMove(transform, home, moveDuration)
        .SetEase(moveEase)
        .SetDelay(startDelay)
        .SetClock(Engine::TweenClock::Real);
}
} // namespace UI::Utils
