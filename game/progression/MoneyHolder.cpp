/*
 * Keeps the balance and the gained pot. Use, Add and AddGainedToTotal end in Changed, which
 * notifies listeners and saves; changes to the pot alone do neither.
 */
#include "game/progression/MoneyHolder.h"

#include "engine/content/TypeRegistry.h"
#include "game/progression/ProgressStore.h"
#include "game/progression/SaveKeys.h"

#include <cmath>

namespace Controls
{
using StaticData::SaveKeys;

void MoneyHolder::Describe(Engine::TypeBuilder<MoneyHolder>& type)
{
    type.Name("MoneyHolder").Field("money", &MoneyHolder::money);
}

void MoneyHolder::OnCreate()
{
    SceneSingleton<MoneyHolder>::OnCreate();
    // The field's own value is the fallback when no balance is stored.
    money = ProgressStore::Of(*this).Load(SaveKeys::Coins, money);
    OnMoneyUpdate.Raise(money);
}

bool MoneyHolder::EnoughMoney(float amount) const
{
    // An amount equal to the balance is affordable, so Use can bring it down to exactly zero.
    return amount <= money;
}

void MoneyHolder::Use(float amount)
{
    if (!EnoughMoney(amount))
        return;
    money -= amount;
    Changed();
}

void MoneyHolder::Add(float amount)
{
    money += amount;
    Changed();
}

void MoneyHolder::AddGained(float amount)
{
    _gainedMoney += amount;
}

void MoneyHolder::MultiplyGained(float multiplier)
{
    // nearbyint under the default rounding mode sends halves to the even neighbour.
    _gainedMoney = std::nearbyint(_gainedMoney * multiplier);
}

// The pot is not emptied, so a second call credits the same amount again.
void MoneyHolder::AddGainedToTotal()
{
    Add(_gainedMoney);
}

void MoneyHolder::Changed()
{
    OnMoneyUpdate.Raise(money);
    ProgressStore::Of(*this).Save(SaveKeys::Coins, money);
}
} // namespace Controls
