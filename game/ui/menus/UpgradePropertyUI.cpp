/*
 * Fills an upgrade row and decides which of its buttons is visible. UpdateProperty writes the
 * texts, stores the price and picks the paid or the ad button; CheckBuyChance later weighs that
 * stored price against the player's money. Complete hides both buttons and sets the flag that
 * stops CheckBuyChance from bringing one back.
 */
#include "game/ui/menus/UpgradePropertyUI.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/NumberText.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace UI
{
namespace
{
void SetShown(Engine::SceneObject* object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

void SetShown(const Engine::Ref<Engine::Button>& button, bool shown)
{
    if (Engine::Button* b = button.Get())
        b->GetSceneObject().SetActive(shown);
}
} // namespace

void UpgradePropertyUI::Describe(Engine::TypeBuilder<UpgradePropertyUI>& type)
{
    type.Name("UpgradePropertyUI")
        .Base<WeaponPropertyUI>()
        .Field("buyBtn", &UpgradePropertyUI::buyBtn)
        .Field("rvBtn", &UpgradePropertyUI::rvBtn)
        .Field("rateText", &UpgradePropertyUI::rateText)
        .Field("rateHolder", &UpgradePropertyUI::rateHolder)
        .Field("upgradeBtn", &UpgradePropertyUI::upgradeBtn)
        .Field("upgradePriceText", &UpgradePropertyUI::upgradePriceText)
        .Field("rvUpgradeBtn", &UpgradePropertyUI::rvUpgradeBtn)
        .Field("completed", &UpgradePropertyUI::completed);
}

void UpgradePropertyUI::UpdateProperty(float value, float rate, float ratio, float price, bool byRV,
                                       bool animate)
{
    WeaponPropertyUI::UpdateProperty(value, ratio, animate);
    if (Engine::Text* text = rateText.Get())
        text->text = Engine::NumberText::Default(rate);
    // Does not look at _completed: updating a completed row shows a button again, so Complete must
    // follow such an update.
    ShowVariant(byRV);
    if (Engine::Text* text = upgradePriceText.Get())
        text->text = Engine::NumberText::Default(price);
    // Also what the screen charges through Price(), so the player pays the amount last shown here.
    _price = price;
}

void UpgradePropertyUI::ShowVariant(bool byRV)
{
    SetShown(rvUpgradeBtn, byRV);
    SetShown(upgradeBtn, !byRV);
}

void UpgradePropertyUI::CheckBuyChance(float money)
{
    // Strictly less: with a price of 50, money of 50 keeps the paid button and 49 switches to the
    // ad.
    if (money < _price && !_completed)
        ShowVariant(true);
}

void UpgradePropertyUI::Complete()
{
    _completed = true;
    SetShown(upgradeBtn, false);
    SetShown(rvUpgradeBtn, false);
    SetShown(rateHolder.Get(), false);
    SetShown(completed.Get(), true);
}
} // namespace UI
