#pragma once

#include "engine/core/Event.h"
#include "game/common/SceneSingleton.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Controls
{
// The player's money, the game's one currency: credited by the win and chest
// screens, spent on upgrades, saved on every change. Gained money is a second
// pot that can be multiplied and then credited in one step.
class MoneyHolder : public Helpers::SceneSingleton<MoneyHolder>
{
public:
    static void Describe(Engine::TypeBuilder<MoneyHolder>& type);

    // The new balance, after every change.
    Engine::Event<float> OnMoneyUpdate;
    // The starting money of a first run; afterwards the saved balance.
    float money = 0.0f;

    float Money() const { return money; }
    float GainedMoney() const { return _gainedMoney; }

    void OnCreate() override;

    bool EnoughMoney(float amount) const;
    // Refused without a word when the balance is short; callers ask EnoughMoney first.
    void Use(float amount);
    void Add(float amount);
    void AddGained(float amount);
    // Rounds to a whole amount, halves to the even one (7.5 -> 8, 10.5 -> 10).
    void MultiplyGained(float multiplier);
    // Credits the gained money; the pot itself is kept.
    void AddGainedToTotal();

private:
    void Changed();

    float _gainedMoney = 0.0f;
};
} // namespace Controls
