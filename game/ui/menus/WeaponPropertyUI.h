#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/weapons/WeaponProperty.h"

namespace Engine
{
class Image;
class Text;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace UI
{
// One property row of a weapon: its value and a bar filled by how far it is
// upgraded. Both widgets are optional.
class WeaponPropertyUI : public Engine::Component
{
public:
    static constexpr float AnimationDuration = 0.25f;

    static void Describe(Engine::TypeBuilder<WeaponPropertyUI>& type);

    WeaponProperty property = WeaponProperty::Damage;
    Engine::Ref<Engine::Text> valueText;
    Engine::Ref<Engine::Image> progressFill;

    void UpdateProperty(float value, float ratio, bool animate);
    void OnDestroy() override;

private:
    // The number the value text shows now: the last one written, or the
    // template's own text before the first update.
    float ShownValue() const;

    float _shownValue = 0.0f;
    bool _hasShownValue = false;
    Engine::Tween _valueTween;
};
} // namespace UI
