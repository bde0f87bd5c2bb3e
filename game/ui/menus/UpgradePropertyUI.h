#pragma once

#include "engine/core/Ref.h"
#include "game/ui/menus/WeaponPropertyUI.h"

namespace Engine
{
class Button;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace UI
{
// A property row of the upgrades screen: the value, the bar, the step an
// upgrade adds, and either a price button or a watch-an-ad button, until the
// row has taken its upgrade for this visit and shows itself completed.
class UpgradePropertyUI : public WeaponPropertyUI
{
public:
    static void Describe(Engine::TypeBuilder<UpgradePropertyUI>& type);

    Engine::Ref<Engine::Button> buyBtn;
    Engine::Ref<Engine::Button> rvBtn;
    Engine::Ref<Engine::Text> rateText;
    Engine::Ref<Engine::SceneObject> rateHolder;
    Engine::Ref<Engine::Button> upgradeBtn;
    Engine::Ref<Engine::Text> upgradePriceText;
    Engine::Ref<Engine::Button> rvUpgradeBtn;
    Engine::Ref<Engine::SceneObject> completed;

    float Price() const { return _price; }
    bool IsCompleted() const { return _completed; }

    void UpdateProperty(float value, float rate, float ratio, float price, bool byRV, bool animate);
    // Once the player cannot pay, the row offers the ad; it never switches back.
    void CheckBuyChance(float money);
    void Complete();

private:
    void ShowVariant(bool byRV);

    float _price = 0.0f;
    bool _completed = false;
};
} // namespace UI
