/*
 * Exercises the coin balance through its calls, its update event and the saved value. Each test
 * creates a holder, drives it, then compares the live balance with what is stored under
 * SaveKeys::Coins. Holders made within one test share the same saves, so a later one starts from
 * the balance an earlier one saved. Tests that check the event clear the recorded updates after
 * creation, because activation already announces the balance once.
 */
#include "game/progression/MoneyHolder.h"

#include "game/common/FloatToUiExtension.h"
#include "game/progression/SaveKeys.h"
#include "tests/support/ProgressionWorld.h"

#include <vector>

namespace
{
using Controls::MoneyHolder;
using StaticData::SaveKeys;

class MoneyHolderTest : public ProgressionWorld
{
protected:
    // A holder with the editor's starting money, created the way the scene
    // creates it: fields first, then activation.
    MoneyHolder& Create(float startingMoney = 0.0f)
    {
        Engine::SceneObject& object = CreateObject("Money");
        // Activation announces the balance, so the object stays inactive until the subscription
        // exists. Otherwise that first update would be missing from the list.
        object.SetActive(false);
        auto* holder = object.AddComponent<MoneyHolder>();
        holder->money = startingMoney;
        holder->OnMoneyUpdate.Subscribe([this](float money) { updates.push_back(money); });
        object.SetActive(true);
        return *holder;
    }

    std::vector<float> updates;
};

TEST_F(MoneyHolderTest, FirstStartShowsTheStartingMoneyAndLaterRunsTheSavedBalance)
{
    EXPECT_EQ(Create().Money(), 0.0f);
    EXPECT_EQ(Create(250.0f).Money(), 250.0f);
    EXPECT_FALSE(Saves().HasKey(SaveKeys::Coins)) << "reading does not write";

    Saves().Save(SaveKeys::Coins, 75.5f);
    MoneyHolder& holder = Create(250.0f);
    EXPECT_EQ(holder.Money(), 75.5f);
    EXPECT_EQ(updates.back(), 75.5f) << "creation announces the balance";
}

TEST_F(MoneyHolderTest, AddAndUseSaveEveryChange)
{
    MoneyHolder& holder = Create(10.0f);
    updates.clear();

    holder.Add(60.0f);
    // The fallback of -1 differs from every balance expected here, so a missing key fails the
    // check instead of passing as zero.
    EXPECT_EQ(Saves().Load(SaveKeys::Coins, -1.0f), 70.0f);
    holder.Use(70.0f);
    EXPECT_EQ(holder.Money(), 0.0f) << "spending the whole balance is allowed";
    EXPECT_EQ(Saves().Load(SaveKeys::Coins, -1.0f), 0.0f);
    EXPECT_EQ(updates, (std::vector<float>{70.0f, 0.0f}));
}

TEST_F(MoneyHolderTest, SpendingMoreThanTheBalanceChangesNothing)
{
    MoneyHolder& holder = Create(30.0f);
    updates.clear();

    EXPECT_TRUE(holder.EnoughMoney(30.0f));
    EXPECT_FALSE(holder.EnoughMoney(30.5f));
    holder.Use(30.5f);
    EXPECT_EQ(holder.Money(), 30.0f);
    EXPECT_TRUE(updates.empty());
    // Creation writes nothing, so an absent key shows that the refused spend did not save either.
    EXPECT_FALSE(Saves().HasKey(SaveKeys::Coins));
}

TEST_F(MoneyHolderTest, GainedMoneyRoundsHalvesToEvenAndCreditsOnEveryCall)
{
    struct Case
    {
        float gained;
        float multiplier;
        float result;
    };
    // The exact halves are 5 x 1.5 = 7.5, giving 8, 7 x 1.5 = 10.5, giving 10, and 3 x 1.5 = 4.5,
    // giving 4. Rounding halves up would fail the second and third. The last case shows that a
    // multiplier of one still rounds.
    const Case cases[] = {{5.0f, 1.5f, 8.0f}, {7.0f, 1.5f, 10.0f}, {3.0f, 1.5f, 4.0f}, {4.4f, 1.0f, 4.0f}};
    for (const Case& c : cases)
    {
        MoneyHolder& holder = Create();
        holder.AddGained(c.gained);
        holder.MultiplyGained(c.multiplier);
        EXPECT_EQ(holder.GainedMoney(), c.result) << c.gained << " x " << c.multiplier;
    }

    // The starting money applies because the loop above saved no balance. Two credits of the same
    // pot then give 1 + 20 + 20 = 41.
    MoneyHolder& holder = Create(1.0f);
    holder.AddGained(20.0f);
    holder.AddGainedToTotal();
    holder.AddGainedToTotal();
    EXPECT_EQ(holder.Money(), 41.0f);
    EXPECT_EQ(holder.GainedMoney(), 20.0f) << "the pot is kept";
    EXPECT_EQ(Saves().Load(SaveKeys::Coins, 0.0f), 41.0f);
}

TEST_F(MoneyHolderTest, BalancesShowInTheCounterFormat)
{
    struct Case
    {
        float credit;
        const char* shown;
    };
    // 999.6 is still below the K range, so it rounds to 1000 without a suffix.
    const Case cases[] = {{0.5f, "0.5"},     {60.0f, "60"},         {999.6f, "1000"},
                          {1500.0f, "1.5K"}, {1234567.0f, "1.23M"}, {2e9f, "2B"}};
    for (const Case& c : cases)
    {
        // Add saves, so without this reset the credits would pile up: the second case would show
        // 60.5 instead of 60.
        Saves().Save(SaveKeys::Coins, 0.0f);
        MoneyHolder& holder = Create();
        holder.Add(c.credit);
        EXPECT_EQ(Module::Utils::FloatToUiExtension::ToUiFormat(holder.Money()), c.shown) << c.credit;
    }
}
} // namespace
