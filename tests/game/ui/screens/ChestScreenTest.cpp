/*
 * Plays visits to the chest room and checks what the chest screen shows against the money, keys
 * and parts that the game holds and saves. EnterTheRoom takes the whole route from saved keys
 * through a won level to the room, records the money held on arrival and starts collecting the
 * money rewards. Anything a test wants in the saves has to be written before that call, because it
 * boots the game. Tests then open chests directly on the room, tap buttons by path and step time
 * to land before or after the delayed rewards.
 */
#include "game/ui/screens/ChestScreen.h"

#include "engine/render/UiParticleEmitter.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/FloatToUiExtension.h"
#include "game/progression/ChestItem.h"
#include "game/progression/ChestRoom.h"
#include "game/progression/MoneyHolder.h"
#include "game/progression/SaveKeys.h"
#include "game/ui/screens/ChestRewardUI.h"
#include "game/ui/screens/WinScreen.h"
#include "game/ui/widgets/ProgressStepUI.h"
#include "sdk/AdMediation.h"
#include "sdk/Reachability.h"
#include "tests/game/ui/screens/ResultScreensWorld.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <string>
#include <vector>

namespace
{
using StaticData::SaveKeys;
using ::testing::ElementsAre;

constexpr const char* Close = "SafeArea/Bottom/CloseButton";
constexpr const char* GetKeys = "SafeArea/Bottom/GetKeysButton";

// The shipped chest room and its screen, reached the way the game does: two
// keys held, a won level, the win screen's Next.
class ChestScreenTest : public ResultScreensWorld
{
protected:
    UI::ChestScreen& EnterTheRoom()
    {
        Saves().Save(SaveKeys::Keys, 2);
        Boot();
        Game().chestRoomPrefab =
            Engine::TemplateRef<Gameplay::ChestRoom>{content->LoadTemplate("templates/chest/ChestRoom.json")};
        WinAndWaitForTheWinScreen();
        StepSeconds(0.3f); // the win screen's show animation
        Tap(*Active<UI::WinScreen>("Win"), "SafeArea/Panel/NextButton");
        // Read after the win screen is left, so the level's own reward is already inside and later
        // differences come from the chests alone.
        moneyBefore = Money();
        auto* screen = Active<UI::ChestScreen>("Chests");
        EXPECT_NE(screen, nullptr);
        // Subscribed before a chest can be opened, so the list holds the amounts of the visit in
        // the order they were raised.
        Room().OnMoneyReward.Subscribe([this](float amount, Engine::SceneObject*)
                                       { rewards.push_back(amount); });
        StepSeconds(0.6f); // the screen's show and the chests' drop
        return *screen;
    }

    Gameplay::ChestRoom& Room() const { return *Game().ChestRoom(); }
    float Money() const { return Controls::MoneyHolder::Instance->Money(); }
    void Open(int index)
    {
        // Goes straight to the room instead of tapping the chest in the world; at() rejects an
        // index outside the list.
        Room().ChestSelected(Room().chestItems.at(static_cast<std::size_t>(index)).Get());
    }
    int MoneyChest() const
    {
        // Picks the first of the three chests that is not listed as holding a part: with parts in
        // 0 and 2 it returns 1. The -1 for no such chest would make Open fail in at().
        for (int i = 0; i < 3; ++i)
            if (std::find(Room().ChestsWithPart().begin(), Room().ChestsWithPart().end(), i) ==
                Room().ChestsWithPart().end())
                return i;
        return -1;
    }
    static bool Shown(const Engine::Ref<Engine::Button>& button)
    {
        // Reads the button's own flag, so a hidden parent does not count as the button being off.
        return button->GetSceneObject().IsActiveSelf();
    }
    static bool Shown(const Engine::Ref<Engine::SceneObject>& object) { return object->IsActiveSelf(); }
    static std::vector<bool> KeysOn(const UI::ChestScreen& screen)
    {
        std::vector<bool> on;
        // Each icon's own flag is read, which still works once the screen has hidden the holder
        // around them.
        for (const auto& key : screen.keys)
            on.push_back(key->activated->GetSceneObject().IsActiveSelf());
        return on;
    }
    std::vector<UI::ChestRewardUI*> Labels(UI::ChestScreen& screen) const
    {
        return screen.GetSceneObject().GetComponentsInChildren<UI::ChestRewardUI>();
    }

    float moneyBefore = 0.0f;
    std::vector<float> rewards;
};

TEST_F(ChestScreenTest, KeyIconsGoOffFromTheLastOneThenTheOfferAndTheCloseShow)
{
    UI::ChestScreen& screen = EnterTheRoom();
    EXPECT_EQ(screen.moneyCounter->text, "60") << "the level's reward is in";
    EXPECT_EQ(screen.partsCounter->text, "PARTS COLLECTED 0/4");
    EXPECT_FLOAT_EQ(screen.partsFill->GetFillAmount(), 0.0f);
    EXPECT_THAT(KeysOn(screen), ElementsAre(true, true));
    EXPECT_FALSE(Shown(screen.getKeysBtn));
    EXPECT_FALSE(Shown(screen.closeBtn));

    Open(0);
    // No frame is stepped after opening: the key is spent and its icon goes off within the
    // ChestSelected call.
    EXPECT_THAT(KeysOn(screen), ElementsAre(true, false));
    EXPECT_FALSE(Shown(screen.getKeysBtn));
    EXPECT_FALSE(Shown(screen.closeBtn));
    Open(1);
    EXPECT_THAT(KeysOn(screen), ElementsAre(false, false));
    EXPECT_TRUE(Shown(screen.getKeysBtn));
    EXPECT_TRUE(Shown(screen.closeBtn));
    EXPECT_FALSE(Shown(screen.keysHolder));
}

TEST_F(ChestScreenTest, AMoneyRewardShowsItsLabelAndCoinBurstAndIsCreditedTwoSecondsLater)
{
    UI::ChestScreen& screen = EnterTheRoom();
    // Equal bounds leave the random reward a single possible value.
    Room().minMaxMoneyReward = {137.5f, 137.5f};
    Open(MoneyChest());
    StepSeconds(0.55f);
    ASSERT_THAT(rewards, ElementsAre(137.5f));
    const auto labels = Labels(screen);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->counter->text, "+137.5");
    EXPECT_TRUE(screen.coinsAttractor->IsPlaying());
    // The label and the burst come first; the money itself is untouched until the delay has run
    // out.
    EXPECT_FLOAT_EQ(Money(), moneyBefore);

    // Now 2.45 s after the opening, and 2.6 s after the next step. The credit must fall between
    // the two, which puts the reward itself about half a second after the opening.
    StepSeconds(1.9f);
    EXPECT_FLOAT_EQ(Money(), moneyBefore) << "credited 2 s after the reward";
    StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(Money(), moneyBefore + 137.5f);
    EXPECT_FLOAT_EQ(Saves().Load(SaveKeys::Coins, 0.0f), moneyBefore + 137.5f);
    // Compared through the game's own formatter, so the test holds no second copy of the number
    // format.
    EXPECT_EQ(screen.moneyCounter->text, Module::Utils::FloatToUiExtension::ToUiFormat(moneyBefore + 137.5f));
    EXPECT_NEAR(labels[0]->GetTransform().GetLocalScale().x, 0.0f, 1e-4f) << "the label has shrunk away";
}

TEST_F(ChestScreenTest, CompletingTheWeaponReplacesThePartsFillByTheCompletedLabel)
{
    Saves().Save(SaveKeys::ChestsWeaponCategory, WeaponCategory::Sniper);
    Saves().Save(SaveKeys::ChestsWeaponIndex, 1);
    // Three of four parts are stored, so the fill starts at 3 / 4 = 0.75 and one more part
    // completes the weapon.
    Saves().Save(SaveKeys::ChestsWeaponParts, std::vector<int>{0, 1, 2});
    UI::ChestScreen& screen = EnterTheRoom();
    EXPECT_EQ(screen.partsCounter->text, "PARTS COLLECTED 3/4");
    EXPECT_FLOAT_EQ(screen.partsFill->GetFillAmount(), 0.75f);
    // Takes the second entry, so the room has to offer at least two chests with a part even when
    // one part is missing.
    Open(Room().ChestsWithPart()[1]);
    StepSeconds(0.6f);
    EXPECT_EQ(screen.partsCounter->text, "PARTS COLLECTED 4/4");
    EXPECT_FLOAT_EQ(screen.partsFill->GetFillAmount(), 1.0f);
    // The full bar is shown first; the completed label replaces it only in the two seconds stepped
    // next.
    EXPECT_FALSE(Shown(screen.completedLabel));
    StepSeconds(2.0f);
    EXPECT_TRUE(Shown(screen.completedLabel));
    EXPECT_FALSE(Shown(screen.partsFillHolder));
}

TEST_F(ChestScreenTest, TheKeysOfferLightsEveryKeyAndHidesItselfWhileTheCloseStays)
{
    StartToolkit();
    UI::ChestScreen& screen = EnterTheRoom();
    Open(0);
    Open(1);
    Tap(screen, GetKeys);
    PumpSdk(0);
    PumpSdk(6.0);
    // True here means an advertisement was up and has been closed. The keys are checked after one
    // more pump.
    ASSERT_TRUE(Sdk::AdMediation::Instance().PressClose());
    PumpSdk(0);
    EXPECT_EQ(Game().KeysCollected(), 2);
    EXPECT_EQ(Saves().Load(SaveKeys::Keys, -1), 2);
    EXPECT_THAT(KeysOn(screen), ElementsAre(true, true));
    // The holder went off with the second key, so the granted keys have to bring it back as well
    // as light the icons.
    EXPECT_TRUE(Shown(screen.keysHolder));
    EXPECT_FALSE(Shown(screen.getKeysBtn));
    EXPECT_TRUE(Shown(screen.closeBtn));
    EXPECT_TRUE(logs.Contains("RW complete finish"));

    // The last chest: nothing is left to open, and the way out is there.
    Open(2);
    // One of the two granted keys is still unspent, so here the way out depends on the chests left
    // and not on the keys.
    EXPECT_FALSE(Room().ChestAvailable());
    EXPECT_TRUE(Shown(screen.closeBtn));
    EXPECT_FALSE(Shown(screen.getKeysBtn));
}

TEST_F(ChestScreenTest, WithoutNetworkTheKeysOfferDoesNothing)
{
    StartToolkit();
    UI::ChestScreen& screen = EnterTheRoom();
    Open(0);
    Open(1);
    Sdk::Reachability::SetOffline(true);
    Tap(screen, GetKeys);
    // The same six seconds as in the granted case, so an advertisement would have had its time to
    // appear.
    PumpSdk(6.0);
    EXPECT_FALSE(Sdk::AdMediation::Instance().PressClose()) << "no advertisement was shown";
    EXPECT_EQ(Game().KeysCollected(), 0);
    EXPECT_TRUE(Shown(screen.getKeysBtn));
}

TEST_F(ChestScreenTest, CloseMovesOnToTheNextLevelWithTheMoneyStillOnItsWayCredited)
{
    UI::ChestScreen& screen = EnterTheRoom();
    Open(MoneyChest());
    Open(Room().ChestsWithPart()[0]);
    Step();
    Tap(screen, Close); // before the rewards' delays ran out
    // Closing brings the pending reward forward. The second chest gave a part, which raises no
    // money event, hence a single entry.
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_FLOAT_EQ(Money(), moneyBefore + rewards[0]);
    EXPECT_FLOAT_EQ(Saves().Load(SaveKeys::Coins, 0.0f), moneyBefore + rewards[0]);
    EXPECT_EQ(Saves().Load(SaveKeys::ChestsWeaponParts, std::vector<int>{}).size(), 1u) << "the part is kept";
    EXPECT_FALSE(Shows("Chests"));
    EXPECT_EQ(Handler().LevelTextIndex(), 2);
    StepUntilLoaded();
    // One build for the first level and one for the next.
    EXPECT_EQ(mainBuilds, 2);
    // The same sum after the load: the early credit is neither lost nor paid a second time.
    EXPECT_FLOAT_EQ(Money(), moneyBefore + rewards[0]);
}
} // namespace
