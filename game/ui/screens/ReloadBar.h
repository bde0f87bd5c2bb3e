#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

#include <functional>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace UI
{
// The HUD's reload progress: a bar that fills while the magazine reloads and
// hides itself again when full, telling the screen so.
class ReloadBar : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<ReloadBar>& type);

    // The bar runs a little past the reload itself so the scope control
    // comes back only once the new magazine is surely in.
    static constexpr float ExtraTime = 0.5f;

    Engine::Ref<Engine::SceneObject> reloadBarHolder;
    Engine::Ref<Engine::Image> reloadBarFill;

    void Start() override;

    void ActivateReload(float duration, std::function<void()> onComplete);

private:
    void Complete();
    void SetHolderActive(bool active);

    Engine::Tween _fillTween;
    std::function<void()> _onComplete;
};
} // namespace UI
