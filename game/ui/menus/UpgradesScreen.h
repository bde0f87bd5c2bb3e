#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/framework/AnimatedScreen.h"
#include "game/weapons/WeaponProperty.h"

#include <string_view>
#include <vector>

namespace Engine
{
class Button;
class Text;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace Weapons
{
class WeaponConfig;
}

namespace UI
{
class UpgradePropertyUI;
class WeaponModelUI;

// Between levels: the selected weapon's properties, each raised once per
// visit for money or, when the player cannot pay or the property asks for
// it, for a rewarded ad. Close hands the level-end sequence back.
class UpgradesScreen : public Module::Ui::AnimatedScreen
{
public:
    static constexpr const char* RewardPlacement = "Reward";

    // What a row shows for its property.
    struct PropertyData
    {
        float value = 0.0f;
        float rate = 0.0f;
        float ratio = 0.0f;
        float price = 0.0f;
        bool byRV = false;
    };

    static void Describe(Engine::TypeBuilder<UpgradesScreen>& type);

    Engine::Ref<Engine::Button> closeBtn;
    Engine::Ref<Engine::Text> moneyCounter;
    Engine::Ref<WeaponModelUI> weaponModel;
    std::vector<Engine::Ref<UpgradePropertyUI>> upgradeProperties;

    // Raised with the price after every purchase for money.
    Engine::Event<float> OnPurchase;

    std::string_view ScreenKey() const override;
    void OnDataSet(const std::any&) override {}
    void InitializeButtons() override;
    void DeinitializeButtons() override;

    void Start() override;
    void OnDestroy() override;

    Weapons::WeaponConfig* WeaponConfig() const { return _weaponConfig; }
    PropertyData GetPropertyData(WeaponProperty property) const;
    void OnBuyUpgradeClick(UpgradePropertyUI& row);
    void OnRVUpgradeClick(UpgradePropertyUI& row);
    void OnCloseBtnClick();

private:
    void SetupRows();
    void UpdateProperty(UpgradePropertyUI& row, bool animate);
    // Money and the weapon's property change together.
    bool Purchase(UpgradePropertyUI& row);
    void Upgrade(UpgradePropertyUI& row);
    void ShowMoney(float money);
    void OnMoneyUpdate(float money);

    Weapons::WeaponConfig* _weaponConfig = nullptr;
    Engine::Connection _moneyUpdate;
    std::vector<Engine::Connection> _clicks;
};
} // namespace UI
