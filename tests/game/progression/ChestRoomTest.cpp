/*
 * Plays visits to a chest room built from JSON and checks which weapon it picks, what the chests
 * give and when, and what ends up in the save store. The saves are written first, then the game is
 * booted, then the room is spawned, because the room takes up the saved weapon and parts when it
 * starts. From then on a test opens chests, steps time past the reward delays and compares the
 * events, money and parts the fixture wrote down. The last test repeats a weapon's completion on a
 * store on disk with one write failing each time.
 */
#include "game/progression/ChestRoom.h"

#include "engine/content/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Storage.h"
#include "engine/storage/StorageDatabase.h"
#include "game/progression/ChestItem.h"
#include "game/progression/GameControl.h"
#include "game/progression/SaveKeys.h"
#include "game/weapons/WeaponConfig.h"
#include "game/weapons/WeaponData.h"
#include "game/weapons/WeaponsController.h"
#include "sdk/Haptics.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/support/FailAtEveryWrite.h"
#include "tests/support/GameWorld.h"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <string>
#include <vector>

namespace
{
using StaticData::SaveKeys;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// A room of `chests` shipped chests under a weapon outline.
std::string RoomJson(int chests)
{
    std::string items;
    std::string children;
    for (int i = 0; i < chests; ++i)
    {
        // The same name goes into the reference and into the child object. The two must agree, or
        // the room's list points at nothing.
        const std::string name = "Chest_" + std::to_string(i);
        // The separator is put before each entry but the first, so the list has no trailing comma
        // and no chests gives an empty array.
        items +=
            std::string(i ? ", " : "") + R"({"ref": "Chests/)" + name + R"(", "component": "ChestItem"})";
        // Chests stand 1.4 apart along x: 0, 1.4, 2.8 and so on.
        children += std::string(i ? ", " : "") + R"({"template": "templates/chest/Chest.json", "name": ")" +
                    name + R"(", "transform": {"position": [)" + std::to_string(1.4 * i) + R"(, 0, 0]}})";
    }
    return R"({"name": "ChestRoom", "components": [{"type": "ChestRoom", "fields": {
        "weaponBG": {"ref": "WeaponBG", "component": "SpriteRenderer"},
        "weaponPartPrefab": "templates/chest/WeaponPart.json",
        "chestItems": [)" +
           items + R"(]}}],
      "children": [
        {"name": "WeaponBG", "transform": {"position": [0, 3, 4]}, "components": [{"type": "SpriteRenderer"}]},
        {"name": "Chests", "children": [)" +
           children + "]}]}";
}

class ChestRoomTest : public GameWorld
{
protected:
    // The haptics played are kept in static state shared by all tests, so they are cleared before
    // and after each one.
    ChestRoomTest() { Sdk::Haptics::ResetForTests(); }
    ~ChestRoomTest() override
    {
        // The objects go while events, money and parts still exist, as the room's subscribers
        // write into them. Haptics are cleared last, which also covers any played during the
        // teardown.
        DestroyAllObjects();
        Sdk::Haptics::ResetForTests();
    }

    Controls::WeaponsController& Weapons() const { return *Controls::WeaponsController::Instance; }

    // The chest weapon as an earlier visit left it.
    void SaveChestWeapon(WeaponCategory category, int index, const std::vector<int>& found)
    {
        // The three keys belong together: the category, the index in that category's list, and the
        // indices of the parts found so far. Call this before the room is spawned.
        Saves().Save(SaveKeys::ChestsWeaponCategory, category);
        Saves().Save(SaveKeys::ChestsWeaponIndex, index);
        Saves().Save(SaveKeys::ChestsWeaponParts, found);
    }

    // A room built in the level, with its first frame run; what it raises
    // is written down.
    Gameplay::ChestRoom& SpawnRoom(int chests = 3)
    {
        auto source = content->ParseTemplate(RoomJson(chests), "templates/test/ChestRoom.json");
        room = Engine::Instantiate(engine, Engine::TemplateRef<Gameplay::ChestRoom>{source});
        EXPECT_NE(room, nullptr);
        // Subscribed before the first step, so what the room raises in that frame is recorded too.
        room->OnChestOpen.Subscribe([this] { events.push_back("open"); });
        room->OnMoneyReward.Subscribe(
            [this](float amount, Engine::SceneObject*)
            {
                events.push_back("money");
                money.push_back(amount);
            });
        // The numbers are the parts found including the new one, and the parts in all: the third
        // of four arrives as 3 and 4.
        room->OnPartReward.Subscribe(
            [this](float found, float total)
            {
                events.push_back("part");
                parts.emplace_back(found, total);
            });
        room->OnWeaponComplete.Subscribe([this] { events.push_back("complete"); });
        Step();
        return *room;
    }

    // Boots with the two keys a room opens with and spawns the room.
    Gameplay::ChestRoom& OpenRoom(int chests = 3)
    {
        // Saved before Boot so that the game starts with them. Each opened chest spends one, so a
        // test can open two.
        Saves().Save(SaveKeys::Keys, 2);
        Boot();
        return SpawnRoom(chests);
    }

    // An index outside the list throws through at, and so does a negative one, since the cast
    // turns it into a huge number.
    Gameplay::ChestItem& Chest(int index) const
    {
        return *room->chestItems.at(static_cast<std::size_t>(index));
    }
    // The chests that hold no part, in order.
    std::vector<int> MoneyChests() const
    {
        // Two chests hold a part, so a room of three leaves one money chest and a room of five
        // leaves three.
        std::vector<int> out;
        const auto& withPart = room->ChestsWithPart();
        for (int i = 0; i < static_cast<int>(room->chestItems.size()); ++i)
            if (std::find(withPart.begin(), withPart.end(), i) == withPart.end())
                out.push_back(i);
        return out;
    }
    // Goes straight to the room's handler and not through a tap on the collider, so a switched-off
    // collider does not stop it.
    void Open(int index) { room->ChestSelected(&Chest(index)); }
    // The fallback -9 is no part index. It tells parts that were never stored apart from a list
    // that was stored empty.
    std::vector<int> StoredParts() { return Saves().Load(SaveKeys::ChestsWeaponParts, std::vector<int>{-9}); }
    std::vector<bool> PartsShown() const
    {
        std::vector<bool> shown;
        for (const auto& part : room->PartPictures())
            shown.push_back(part->GetSceneObject().IsActiveSelf());
        return shown;
    }

    // Null until the first SpawnRoom. The scene owns the room, so after it is destroyed this must
    // not be used until a new one is spawned.
    Gameplay::ChestRoom* room = nullptr;
    // One list for all kinds of event, so a test can check the order between them; the amounts are
    // kept apart below.
    std::vector<std::string> events;
    std::vector<float> money;
    std::vector<std::pair<float, float>> parts;
};

TEST_F(ChestRoomTest, AFirstVisitChoosesTheNextLockedWeaponAndTakesItOutOfTheLevelRewards)
{
    Gameplay::ChestRoom& r = OpenRoom();
    const Weapons::WeaponConfig* weapon = r.Weapon();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon, &Weapons().snipers.at(1)) << "the first locked sniper";
    EXPECT_FALSE(weapon->asReward);
    // The fallbacks Gun and -9 differ from the expected values, so a choice that was never stored
    // fails here.
    EXPECT_EQ(Saves().Load(SaveKeys::ChestsWeaponCategory, WeaponCategory::Gun), WeaponCategory::Sniper);
    EXPECT_EQ(Saves().Load(SaveKeys::ChestsWeaponIndex, -9), 1);
    EXPECT_EQ(Weapons().GetNextLocked(), &Weapons().snipers.at(2)) << "so the win reward is another weapon";

    // The outline, and one hidden picture per part with the part's sprite.
    EXPECT_EQ(r.weaponBG->sprite, weapon->data->skin.iconOutline);
    ASSERT_EQ(r.WeaponParts(), 4);
    EXPECT_EQ(r.OpenedWeaponParts(), 0);
    EXPECT_THAT(PartsShown(), ElementsAre(false, false, false, false));
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(r.PartPictures()[i]->sprite, weapon->data->weaponParts[i].part);

    const auto chests = r.ChestsWithPart();
    EXPECT_NE(chests[0], chests[1]);
    for (int index : chests)
        EXPECT_TRUE(index >= 0 && index < 3) << index;
    EXPECT_TRUE(r.ChestAvailable());
}

TEST_F(ChestRoomTest, FoundPartsShowAndAFindPicksOneOfTheMissingOnes)
{
    // Over a dozen visits the missing parts 1 and 2 both come up, never 0 or 3.
    Saves().Save(SaveKeys::Keys, 2);
    // Booted once for all visits; only the room is built anew.
    Boot();
    std::vector<int> found;
    for (int visit = 0; visit < 12; ++visit)
    {
        // Written again for each visit, because the visit before stored its find as a third part.
        SaveChestWeapon(WeaponCategory::Rocket, 1, {0, 3});
        if (room)
        {
            // The old room is destroyed and a step is run before the next one appears. The keys
            // are reset because the two saved ones would not last for twelve visits that each open
            // a chest.
            engine.Scenes().Destroy(room->GetSceneObject());
            Step();
            Game().ResetKeys();
        }
        SpawnRoom();
        ASSERT_EQ(room->Weapon(), &Weapons().rockets.at(1));
        EXPECT_THAT(PartsShown(), ElementsAre(true, false, false, true));
        Open(room->ChestsWithPart()[0]);
        // Just past the half second between the tap and the reward.
        StepSeconds(0.6f);
        ASSERT_EQ(room->FoundParts().size(), 3u);
        // A new find is added at the end of the list, so the last entry is the one this visit
        // picked.
        found.push_back(room->FoundParts().back());
        EXPECT_EQ(StoredParts(), room->FoundParts());
    }
    // The fixture's list runs over all visits, and each visit went from two parts to three of
    // four.
    EXPECT_THAT(parts, ::testing::Each(std::make_pair(3.0f, 4.0f)));
    EXPECT_THAT(found, ::testing::Each(::testing::AnyOf(1, 2)));
    // If both parts were equally likely, twelve equal picks in a row would happen about once in
    // 2048 runs.
    EXPECT_NE(std::count(found.begin(), found.end(), 1), 0);
    EXPECT_NE(std::count(found.begin(), found.end(), 2), 0);
}

TEST_F(ChestRoomTest, TwoMoneyChestsGiveTwoAmountsInTheRangeWithTwoDecimals)
{
    // Five chests, as a room of three has only one without a part.
    Gameplay::ChestRoom& r = OpenRoom(5);
    const std::vector<int> moneyChests = MoneyChests();
    ASSERT_EQ(moneyChests.size(), 3u);
    Open(moneyChests[0]);
    Open(moneyChests[1]);
    EXPECT_EQ(Game().KeysCollected(), 0);
    // Both chests were opened with no step in between, so one wait covers both rewards. The opens
    // are raised at once and the money only after the delay, hence their order below.
    StepSeconds(0.6f);
    EXPECT_THAT(events, ElementsAre("open", "open", "money", "money"));
    ASSERT_EQ(money.size(), 2u);
    for (float amount : money)
    {
        EXPECT_GE(amount, 100.0f);
        EXPECT_LE(amount, 200.0f);
        // A hundred times the amount must be a whole number: 123.45 gives 12345. The comparison
        // allows for rounding, as a float cannot hold most such amounts exactly.
        EXPECT_FLOAT_EQ(amount * 100.0f, std::round(amount * 100.0f)) << amount;
    }
    EXPECT_EQ(r.OpenedWeaponParts(), 0);
    EXPECT_EQ(StoredParts(), std::vector<int>{-9}) << "no part, nothing stored";
}

TEST_F(ChestRoomTest, TheLastPartCompletesTheWeaponTwoSecondsLaterAndAPartChestThenGivesMoney)
{
    // Three of the four parts are already there, so the next one found completes the weapon.
    SaveChestWeapon(WeaponCategory::Sniper, 2, {0, 1, 2});
    Gameplay::ChestRoom& r = OpenRoom();
    Weapons::WeaponConfig& weapon = Weapons().snipers.at(2);
    ASSERT_EQ(r.Weapon(), &weapon);

    Open(r.ChestsWithPart()[0]);
    StepSeconds(0.45f);
    EXPECT_THAT(events, ElementsAre("open")) << "the reward comes 0.5 s after the tap";
    // Now 0.55 s after the tap: the part has been given and stored, but the weapon is not unlocked
    // yet.
    StepSeconds(0.1f);
    EXPECT_THAT(parts, ElementsAre(std::make_pair(4.0f, 4.0f)));
    EXPECT_THAT(StoredParts(), UnorderedElementsAre(0, 1, 2, 3));
    EXPECT_FALSE(weapon.unlocked);

    // Counted from the tap this is 2.45 s. The part came at 0.5 s, so completion is due at 2.5 s,
    // which the next 0.1 s passes.
    StepSeconds(1.9f);
    EXPECT_FALSE(weapon.unlocked) << "2 s after the part";
    EXPECT_TRUE(r.RewardsPending());
    StepSeconds(0.1f);
    EXPECT_TRUE(weapon.unlocked);
    EXPECT_TRUE(Saves().Load<Weapons::WeaponSaveData>(weapon.data->saveKey, {}).Unlocked);
    // Empty and not -9: the list was overwritten on completion, so no part of this weapon is
    // carried to the next one.
    EXPECT_EQ(StoredParts(), std::vector<int>{});
    EXPECT_THAT(events, ElementsAre("open", "part", "complete"));
    EXPECT_EQ(Saves().Load(SaveKeys::ChestsWeaponIndex, -9), 2) << "the choice stays until the next visit";

    // The other part chest: the weapon is complete, so money.
    Open(r.ChestsWithPart()[1]);
    StepSeconds(0.6f);
    EXPECT_THAT(events, ElementsAre("open", "part", "complete", "open", "money"));
    EXPECT_FALSE(r.RewardsPending());
}

TEST_F(ChestRoomTest, ASavedWeaponUnlockedElsewhereIsReplacedAndTheFoundPartsCarryOver)
{
    SaveChestWeapon(WeaponCategory::Sniper, 1, {2});
    Saves().Save(SaveKeys::Keys, 2);
    Boot();
    // Unlocked after the boot but before the room is spawned, so the room finds its saved weapon
    // already owned and has to choose again.
    Weapons().UnlockItem(WeaponCategory::Sniper, 1);
    SpawnRoom();
    EXPECT_EQ(room->Weapon(), &Weapons().snipers.at(2));
    EXPECT_EQ(Saves().Load(SaveKeys::ChestsWeaponIndex, -9), 2);
    EXPECT_FALSE(Weapons().snipers.at(2).asReward);
    // Parts are kept as indices, so part 2 of the old weapon counts as part 2 of the new one and
    // its third picture is shown.
    EXPECT_THAT(room->FoundParts(), ElementsAre(2));
    EXPECT_EQ(StoredParts(), std::vector<int>{2});
    EXPECT_THAT(PartsShown(), ElementsAre(false, false, true, false));
}

TEST_F(ChestRoomTest, WithNoKeyATapOnlyPlaysTheHapticAndSpendsNothing)
{
    Gameplay::ChestRoom& r = OpenRoom();
    // Spends both keys without opening a chest.
    Game().UseKey();
    Game().UseKey();
    // Leaves only what the tap itself plays in the list.
    Sdk::Haptics::ResetForTests();
    Open(0);
    // Well past the reward delay, so a reward that came in spite of the missing key would be seen.
    StepSeconds(1.0f);
    EXPECT_THAT(Sdk::Haptics::Played(), ElementsAre(Sdk::HapticType::Selection));
    EXPECT_FALSE(Chest(0).Opened());
    EXPECT_TRUE(Chest(0).Pulsing());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Saves().Load(SaveKeys::Keys, -1), 0);
    // Availability is about chests still closed and not about keys, so it holds with none left.
    EXPECT_TRUE(r.ChestAvailable());
}

TEST_F(ChestRoomTest, AnOpenedChestStopsPulsingTurnsItsColliderOffAndSwapsItsCaseForTheOpenedPicture)
{
    OpenRoom();
    Gameplay::ChestItem& chest = Chest(0);
    Engine::SceneObject& model = *chest.caseObj;
    Engine::SceneObject& done = *chest.complete;
    // Only the first frame has run, so the case is still above its place; it lands within the next
    // 0.6 s.
    EXPECT_GT(model.GetTransform().GetLocalPosition().y, 1.0f) << "dropping in";
    StepSeconds(0.6f);
    EXPECT_NEAR(model.GetTransform().GetLocalPosition().y, 0.0f, 1e-4f) << "landed";
    EXPECT_TRUE(chest.Pulsing());
    EXPECT_FALSE(done.IsActiveSelf());

    Open(0);
    EXPECT_TRUE(chest.Opened());
    EXPECT_FALSE(chest.Pulsing());
    EXPECT_FALSE(chest.GetComponent<Engine::Collider>()->IsEnabled()) << "so it cannot be tapped again";
    EXPECT_EQ(Game().KeysCollected(), 1);
    EXPECT_EQ(Saves().Load(SaveKeys::Keys, -1), 1) << "the key is spent at once";
    // The opened picture appears with the reward after half a second. By 0.85 s the case is hidden
    // and the picture has reached its full size.
    StepSeconds(0.55f);
    EXPECT_TRUE(done.IsActiveSelf());
    StepSeconds(0.3f);
    EXPECT_FALSE(model.IsActiveSelf());
    EXPECT_NEAR(done.GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
}

TEST_F(ChestRoomTest, LeavingEarlyHandsOutWhatTheOpenedChestsStillOwe)
{
    SaveChestWeapon(WeaponCategory::Sniper, 2, {0, 1, 2});
    Gameplay::ChestRoom& r = OpenRoom();
    Open(r.ChestsWithPart()[0]);
    Open(MoneyChests()[0]);
    // One step is far less than the reward delay, so both chests still owe everything when the
    // room is left.
    Step();
    r.FinishPendingRewards();
    // The rewards come in the order the chests were opened, and the completion follows in the same
    // call without its two seconds of waiting.
    EXPECT_THAT(events, ElementsAre("open", "open", "part", "money", "complete"));
    EXPECT_TRUE(Weapons().snipers.at(2).unlocked);
    EXPECT_EQ(StoredParts(), std::vector<int>{});
    EXPECT_FALSE(r.RewardsPending());
}

// The last part found on a store on disk; the fail point at one of the
// writes of the weapon's completion two seconds later.
class CompletionOnDisk : public ChestRoomTest
{
public:
    // Googletest leaves TestBody pure virtual. An empty one lets the test below create this
    // fixture itself, as an ordinary object.
    void TestBody() override {}

    // Returns whether the armed write was reached. The save key is left in a member, as the caller
    // needs it after this world is gone.
    bool Complete(const std::filesystem::path& dir, int failAt)
    {
        // Opened before the first save, so that everything from the chosen weapon on goes to this
        // directory.
        Engine::Storage::Open(dir);
        SaveChestWeapon(WeaponCategory::Sniper, 2, {0, 1, 2});
        Gameplay::ChestRoom& r = OpenRoom();
        Open(r.ChestsWithPart()[0]);
        StepSeconds(0.6f);
        // Armed only after the part has been given and stored, so the writes counted from here are
        // those of the completion.
        Saves().Database().ArmFailPoint(failAt);
        // Brings the time to 2.6 s after the tap, just over the 2.5 s at which the weapon
        // completes.
        StepSeconds(2.0f);
        // In memory the weapon is unlocked even when the write failed; only the store may differ.
        EXPECT_TRUE(Weapons().snipers.at(2).unlocked);
        saveKey = Weapons().snipers.at(2).data->saveKey;
        // Read before the fail point is disarmed with 0, which lets the writes that follow go
        // through.
        const bool hit = Saves().Database().FailPointHit();
        Saves().Database().ArmFailPoint(0);
        return hit;
    }

    std::string saveKey;
};

TEST(ChestRoomOnDisk, ACompletedWeaponIsOwnedWithItsPartsEmptiedOrNeither)
{
    const int writes = Testing::FailAtEveryWrite(
        [](int failAt)
        {
            // A new directory for each run, so nothing from the run before is found in the store.
            StorageTest::TempDirectory dir;
            bool hit = false;
            std::string saveKey;
            {
                // The inner scope ends the world before the directory is opened again, and only
                // the key and the hit are carried out of it.
                CompletionOnDisk world;
                hit = world.Complete(dir.Path(), failAt);
                saveKey = world.saveKey;
            }
            // A second store on the same directory reads what really reached the disk and not what
            // the game held in memory.
            Engine::SaveStore stored(Engine::StorageDatabase::Open(dir.Path()));
            // Adds one for the unlocked weapon and one for the emptied parts. 2 means both were
            // written and 0 neither, while 1 would be a half-done completion. The fallback -1
            // makes a missing list count as not emptied.
            const int done = int(stored.Load(saveKey, Weapons::WeaponSaveData{}).Unlocked) +
                             int(stored.Load(SaveKeys::ChestsWeaponParts, std::vector<int>{-1}).empty());
            EXPECT_EQ(done, hit ? 0 : 2);
            return hit;
        });
    // The game's storage was opened on directories that are now gone, so it is reset for the tests
    // that follow.
    Engine::Storage::Reset();
    EXPECT_EQ(writes, 3) << "the weapon, its parts and the commit";
}
} // namespace
