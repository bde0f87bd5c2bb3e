#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class Button;
class Image;
class RectTransform;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace Weapons
{
class WeaponConfig;
}

namespace UI
{
// One weapon cell of the inventory: the weapon's picture when it is owned, a
// highlight and a slight enlargement while it is the selected one.
class InventoryItemUI : public Engine::Component
{
public:
    static constexpr float ScaleDuration = 0.12f;

    static void Describe(Engine::TypeBuilder<InventoryItemUI>& type);

    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::RectTransform> rectTr;
    Engine::Ref<Engine::SceneObject> unlockedCell;
    Engine::Ref<Engine::Image> unlockedIconImg;
    Engine::Ref<Engine::Image> selectedImg;

    Weapons::WeaponConfig* ItemConfig() const { return _itemConfig; }

    void Setup(Weapons::WeaponConfig& config);
    void SwitchSelectState(bool select);
    void OnDestroy() override;

private:
    void ScaleAnimate(bool selected);

    Weapons::WeaponConfig* _itemConfig = nullptr;
    Engine::Tween _clickTween;
    float _selectedScale = 1.1f;
};
} // namespace UI
