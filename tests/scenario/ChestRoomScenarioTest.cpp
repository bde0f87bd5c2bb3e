/*
 * Plays a level up to the chest room and checks what opening chests costs and pays. The saved key
 * count and the start level are written before the boot, the autoplay robot plays the level, and
 * the test then takes over with its own finger taps. Rewards are gathered from the room's events
 * and compared with the screen texts, the live money and the save, before the close button leads
 * to the next level.
 */
#include "app/AutoplayRobot.h"
#include "engine/camera/Camera.h"
#include "engine/core/NumberText.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Storage.h"
#include "game/progression/ChestItem.h"
#include "game/progression/ChestRoom.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelHandler.h"
#include "game/progression/SaveKeys.h"
#include "tests/scenario/ContentGame.h"

#include <string>
#include <vector>

namespace
{
using StaticData::SaveKeys;

class ChestRoomScenarioTest : public ContentGame
{
protected:
    // A tap with the finger on the chest's picture on the screen.
    void TapChest(const Gameplay::ChestItem& chest)
    {
        // The chest is a world object, so the centre of its collider is projected through the main
        // camera to find the pixel to tap; the depth is dropped. The camera must be at rest, or
        // the tap lands beside the chest.
        const Engine::Camera* camera = Engine::Camera::Main(Game().GetEngine());
        ASSERT_NE(camera, nullptr);
        const glm::vec3 at =
            camera->WorldToScreenPoint(chest.GetComponent<Engine::Collider>()->GetBounds().center);
        pointer.Tap({at.x, at.y});
        Frames(3);
    }
};

TEST_F(ChestRoomScenarioTest, TheSecondKeyOpensTheChestRoomWhereTwoTappedChestsPayAndCloseMovesOn)
{
    // One key from an earlier level; the officer of level 4 carries the second.
    Engine::Storage::Saves().Save(SaveKeys::Keys, 1);
    // The first argument is a zero-based place in the level list, the second the number shown to
    // the player, so entry 3 goes with level 4.
    StartAt(3, 4);
    // Has to be set before the boot, which adds the robot only when this is true; the robot
    // pointer used below is null until then.
    robotPlays = true;
    ASSERT_NO_FATAL_FAILURE(Boot());
    // Leaves the chests closed for the taps below, otherwise the robot could spend the two keys
    // itself.
    robot->openChests = false;
    ASSERT_EQ(LevelName(), "Level_4");
    ASSERT_TRUE(RunUntil([this] { return Shows("Chests"); }, 150.0f))
        << "no chest room after level 4; the level ended " << static_cast<int>(Game().State());
    EXPECT_EQ(Saved(SaveKeys::Keys), 2) << "the officer's key";
    Gameplay::ChestRoom* room = Game().ChestRoom();
    ASSERT_NE(room, nullptr);
    std::vector<float> money;
    int parts = 0;
    room->OnMoneyReward.Subscribe([&](float amount, Engine::SceneObject*) { money.push_back(amount); });
    room->OnPartReward.Subscribe([&](float, float) { ++parts; });
    const float before = Money();
    Seconds(2.0f); // the camera's flight over and the chests' drop

    ASSERT_NO_FATAL_FAILURE(TapChest(*room->chestItems[0]));
    EXPECT_TRUE(room->chestItems[0]->Opened()) << "the tap on the chest opened it";
    // Two keys go in: the first tap leaves one, this repeat on the same chest must still leave
    // one, and the tap on the third chest brings the count to zero.
    ASSERT_NO_FATAL_FAILURE(TapChest(*room->chestItems[0]));
    EXPECT_EQ(Game().KeysCollected(), 1) << "an opened chest takes no second key";
    ASSERT_NO_FATAL_FAILURE(TapChest(*room->chestItems[2]));
    EXPECT_TRUE(room->chestItems[2]->Opened());
    EXPECT_EQ(Saved(SaveKeys::Keys), 0);
    Seconds(2.8f);

    // What the two chests gave, on the screen and in the save.
    ASSERT_EQ(static_cast<int>(money.size()) + parts, 2);
    // Taken while the screen is still active, since the texts of a closed screen come back empty.
    const std::string texts = TextsOf("Chests");
    float paid = 0.0f;
    for (float amount : money)
    {
        EXPECT_NE(texts.find("+" + Engine::NumberText::Default(amount)), std::string::npos) << texts;
        paid += amount;
    }
    EXPECT_NEAR(Money(), before + paid, 1e-3f);
    EXPECT_NEAR(Engine::Storage::Saves().Load(SaveKeys::Coins, 0.0f), before + paid, 1e-3f);
    EXPECT_EQ(Engine::Storage::Saves().Load(SaveKeys::ChestsWeaponParts, std::vector<int>{}).size(),
              static_cast<std::size_t>(parts));
    EXPECT_NE(texts.find("PARTS COLLECTED " + std::to_string(parts) + "/4"), std::string::npos) << texts;

    ASSERT_TRUE(TapButton("Chests", "CloseButton"));
    ASSERT_TRUE(RunUntil([this] { return Handler().LevelTextIndex() == 5 && Shows("Ingame"); }, 10.0f));
    EXPECT_EQ(LevelName(), "Level_5");
    EXPECT_EQ(Game().ChestRoom(), nullptr);
    EXPECT_NEAR(Money(), before + paid, 1e-3f);
}
} // namespace
