#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class RectTransform;
class Text;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace UI
{
// The "+amount" that pops up over a chest that gave money, then shrinks away.
class ChestRewardUI : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<ChestRewardUI>& type);

    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Ref<Engine::Text> counter;

    void SetReward(float amount);
    void OnDestroy() override;

private:
    Engine::Tween _in;
    Engine::Tween _out;
};
} // namespace UI
