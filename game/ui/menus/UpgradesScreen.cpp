/*
 * Runs the upgrade screen for the weapon that is selected when Start runs. Start fills the rows
 * from the weapon's config and then listens for money changes, which refresh the counter and may
 * turn paid rows into ad rows. A click on a row goes either through Purchase or through a rewarded
 * ad, and both end in Upgrade, which raises the property, redraws the row and completes it. Click
 * and money connections are kept as members so that OnDestroy can cut them.
 */
#include "game/ui/menus/UpgradesScreen.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/SaveTransaction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/combat/SoundsHolder.h"
#include "game/common/FloatToUiExtension.h"
#include "game/progression/GameControl.h"
#include "game/progression/MoneyHolder.h"
#include "game/progression/ProgressStore.h"
#include "game/toolkit/KorrinToolKit.h"
#include "game/ui/AdditionalScreenKeys.h"
#include "game/ui/menus/UpgradePropertyUI.h"
#include "game/ui/menus/WeaponModelUI.h"
#include "game/weapons/WeaponConfig.h"
#include "game/weapons/WeaponsController.h"
#include "game/weapons/WeaponsData.h"
#include "sdk/Haptics.h"
#include "sdk/Reachability.h"

namespace UI
{
namespace
{
// Looked up on each use instead of being cached; callers must handle null.
Controls::MoneyHolder* Money()
{
    return Controls::MoneyHolder::Instance.Get();
}
} // namespace

void UpgradesScreen::Describe(Engine::TypeBuilder<UpgradesScreen>& type)
{
    type.Name("UpgradesScreen")
        .Base<Module::Ui::AnimatedScreen>()
        .Field("closeBtn", &UpgradesScreen::closeBtn)
        .Field("moneyCounter", &UpgradesScreen::moneyCounter)
        .Field("weaponModel", &UpgradesScreen::weaponModel)
        .Field("upgradeProperties", &UpgradesScreen::upgradeProperties);
}

std::string_view UpgradesScreen::ScreenKey() const
{
    return StaticData::AdditionalScreenKeys::UpgradesScreen;
}

void UpgradesScreen::InitializeButtons()
{
    // Dropping the old connections first keeps a repeated call from subscribing twice, which would
    // run each handler twice per click.
    DeinitializeButtons();
    if (Engine::Button* close = closeBtn.Get())
        _clicks.push_back(close->onClick.Subscribe([this] { OnCloseBtnClick(); }));
    for (const Engine::Ref<UpgradePropertyUI>& ref : upgradeProperties)
    {
        UpgradePropertyUI* row = ref.Get();
        if (!row)
            continue;
        // The click handlers hold a reference instead of a raw pointer and resolve it on each
        // click, so a click after the row is gone does nothing.
        const Engine::Ref<UpgradePropertyUI> handle(row);
        if (Engine::Button* buy = row->buyBtn.Get())
            _clicks.push_back(buy->onClick.Subscribe(
                [this, handle]
                {
                    if (UpgradePropertyUI* r = handle.Get())
                        OnBuyUpgradeClick(*r);
                }));
        if (Engine::Button* rv = row->rvBtn.Get())
            _clicks.push_back(rv->onClick.Subscribe(
                [this, handle]
                {
                    if (UpgradePropertyUI* r = handle.Get())
                        OnRVUpgradeClick(*r);
                }));
    }
}

void UpgradesScreen::DeinitializeButtons()
{
    for (Engine::Connection& click : _clicks)
        click.Disconnect();
    _clicks.clear();
}

void UpgradesScreen::Start()
{
    Controls::WeaponsController* weapons = Controls::WeaponsController::Instance.Get();
    _weaponConfig = weapons ? weapons->GetSelectedWeapon() : nullptr;
    Controls::MoneyHolder* money = Money();
    // Comes before the weapon check, so the counter is filled even when there is nothing to
    // upgrade. Without a money holder it shows zero.
    ShowMoney(money ? money->Money() : 0.0f);
    if (!_weaponConfig)
    {
        Engine::Log::Error("UpgradesScreen: there is no selected weapon to upgrade");
        // Leaves the rows as the scene has them and _moneyUpdate unconnected. _weaponConfig stays
        // null, which GetPropertyData and Purchase check for.
        return;
    }
    // Rows get their prices before the money subscription below, because CheckBuyChance compares
    // against the stored price, which is 0 until the first update.
    SetupRows();
    if (WeaponModelUI* model = weaponModel.Get())
        model->ChangeWeapon(*_weaponConfig);
    if (money)
        _moneyUpdate = money->OnMoneyUpdate.Subscribe([this](float m) { OnMoneyUpdate(m); });
}

void UpgradesScreen::OnDestroy()
{
    // The handlers capture this as a bare pointer, so they must be disconnected before the screen
    // goes away.
    DeinitializeButtons();
    _moneyUpdate.Disconnect();
    AnimatedScreen::OnDestroy();
}

void UpgradesScreen::SetupRows()
{
    // A config without data counts as not a rifle, so its fire rate row is hidden.
    const bool rifle = _weaponConfig->data && _weaponConfig->data->category == WeaponCategory::Riffle;
    for (const Engine::Ref<UpgradePropertyUI>& ref : upgradeProperties)
    {
        UpgradePropertyUI* row = ref.Get();
        if (!row)
            continue;
        // Only a rifle fires continuously; the others have no fire rate to raise.
        if (row->property == WeaponProperty::FireRate && !rifle)
        {
            row->GetSceneObject().SetActive(false);
            continue;
        }
        // Update first, then Complete: the update shows one of the two buttons, and Complete has
        // to hide it again for a property that cannot go higher.
        UpdateProperty(*row, false);
        if (!_weaponConfig->CanUpgrade(row->property))
            row->Complete();
    }
}

UpgradesScreen::PropertyData UpgradesScreen::GetPropertyData(WeaponProperty property) const
{
    PropertyData data;
    // Without a weapon the caller gets the defaults: zeros and the paid variant.
    if (!_weaponConfig)
        return data;
    data.value = _weaponConfig->GetPropertyValue(property);
    data.rate = _weaponConfig->GetUpgradeRate(property);
    data.ratio = _weaponConfig->GetUpgradeRatio(property);
    data.price = _weaponConfig->GetUpgradePrice(property);
    const Controls::MoneyHolder* money = Money();
    // The ad is offered if the config asks for it, if there is no money holder, or if the balance
    // is too small. A price of 100 with 80 in hand gives true even when the config does not ask
    // for an ad.
    data.byRV = _weaponConfig->GetUpgradeBYRV(property) || !money || !money->EnoughMoney(data.price);
    return data;
}

void UpgradesScreen::UpdateProperty(UpgradePropertyUI& row, bool animate)
{
    const PropertyData data = GetPropertyData(row.property);
    row.UpdateProperty(data.value, data.rate, data.ratio, data.price, data.byRV, animate);
}

void UpgradesScreen::OnBuyUpgradeClick(UpgradePropertyUI& row)
{
    // A completed row is refused before any money is touched. The haptic plays only after a
    // purchase went through.
    if (row.IsCompleted() || !Purchase(row))
        return;
    Sdk::Haptics::Play(Sdk::HapticType::Selection);
}

bool UpgradesScreen::Purchase(UpgradePropertyUI& row)
{
    Controls::MoneyHolder* money = Money();
    // Copied up front because Upgrade redraws the row and overwrites its stored price with the
    // config's current one. The charge and the OnPurchase event must both carry the price the
    // player agreed to.
    const float price = row.Price();
    if (!money || !_weaponConfig || !money->EnoughMoney(price))
        return false;
    {
        // The money and the property are stored together or not at all.
        Engine::SaveTransaction purchase(Controls::ProgressStore::Of(*this));
        money->Use(price);
        Upgrade(row);
    }
    // Raised after the block above has closed, so listeners run outside the transaction.
    OnPurchase.Raise(price);
    return true;
}

void UpgradesScreen::OnRVUpgradeClick(UpgradePropertyUI& row)
{
    // Played before the checks, so the tap is felt even when no ad can be shown. The paid button
    // does it the other way round.
    Sdk::Haptics::Play(Sdk::HapticType::Selection);
    auto& toolkit = Korrin::KorrinToolKit::Runtime::KorrinToolKit::Instance();
    if (row.IsCompleted() || !Sdk::Reachability::IsReachable() || !toolkit.wasInitialized() ||
        !toolkit.adManager())
        return;
    // The ad may outlive the screen or the row: the reward then reaches nobody.
    const Engine::Ref<UpgradesScreen> self(this);
    const Engine::Ref<UpgradePropertyUI> target(&row);
    toolkit.adManager()->ShowRewardedAd(
        RewardPlacement,
        [self, target]
        {
            // Checked again when the reward arrives: the row was open when the ad was requested,
            // but may have been completed since, and a second reward must not upgrade it twice.
            UpgradesScreen* screen = self.Get();
            UpgradePropertyUI* upgraded = target.Get();
            if (!screen || !upgraded || upgraded->IsCompleted())
                return;
            Engine::Log::Info("RW complete started");
            screen->Upgrade(*upgraded);
            Engine::Log::Info("RW complete finish");
        },
        [] {});
}

// Shared end of the paid and the ad path. The weapon is raised first so that UpdateProperty reads
// the new value, ratio and price from the config. Complete comes after the update, which would
// otherwise leave a button showing.
void UpgradesScreen::Upgrade(UpgradePropertyUI& row)
{
    if (Controls::WeaponsController* weapons = Controls::WeaponsController::Instance.Get())
        weapons->UpgradeWeapon(row.property);
    UpdateProperty(row, true);
    row.Complete();
    if (Gameplay::SoundsHolder* sounds = Gameplay::SoundsHolder::Instance.Get())
        Gameplay::SoundsHolder::Play(sounds->upgrade);
}

void UpgradesScreen::ShowMoney(float money)
{
    if (Engine::Text* counter = moneyCounter.Get())
        counter->text = Module::Utils::FloatToUiExtension::ToUiFormat(money);
}

void UpgradesScreen::OnMoneyUpdate(float money)
{
    // Each change rewrites the counter and lets every existing row compare its own price with the
    // new balance.
    ShowMoney(money);
    for (const Engine::Ref<UpgradePropertyUI>& ref : upgradeProperties)
        if (UpgradePropertyUI* row = ref.Get())
            row->CheckBuyChance(money);
}

void UpgradesScreen::OnCloseBtnClick()
{
    // The screen is hidden before GameControl is told to go on, so whatever follows starts with it
    // out of the way.
    HideImmediately();
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
        game->UpgradeScreenPassed();
    Sdk::Haptics::Play(Sdk::HapticType::Selection);
}
} // namespace UI
