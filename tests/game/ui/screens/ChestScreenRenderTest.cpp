/*
 * Draws the chest room through its own camera with the chest screen over it, once per phone
 * layout, and judges the picture by sampled pixels. EnterTheRoom prepares saves and a camera,
 * boots, wins a level and taps through to the room; the other helpers rely on the live room and
 * main camera, so it has to run first. World positions and UI paths are both turned into screen
 * points or rects, which lets the test compare chests with the panels around them. It draws once
 * with no part found and again after one has flown into the outline, and counts gold pixels each
 * time.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/ChestItem.h"
#include "game/progression/ChestRoom.h"
#include "game/progression/SaveKeys.h"
#include "game/ui/screens/ChestScreen.h"
#include "game/ui/screens/WinScreen.h"
#include "tests/game/ui/screens/ResultScreensWorld.h"
#include "tests/support/LayoutRenderFixture.h"
// Included by name so the build runs this suite with the offscreen GL driver.
#include "tests/support/OffscreenView.h"

#include <algorithm>
#include <string>

namespace
{
using StaticData::SaveKeys;

// The chest room seen through its own camera with the chest screen over it,
// upright and on its side.
class ChestScreenRenderTest : public Testing::LayoutRenderFixture<ResultScreensWorld>
{
protected:
    UI::ChestScreen& EnterTheRoom()
    {
        // Installed before Boot so that the main world gets a camera when it is built. The tag
        // makes it the main camera, which OnScreen asks for later.
        onBuildMain = [](Engine::Engine& world)
        {
            Engine::SceneObject& view = world.CreateObject("Main Camera");
            view.SetTag(Engine::Camera::MainCameraTag);
            view.AddComponent<Engine::Camera>();
            view.AddComponent<Engine::CameraBrain>();
        };
        // The same size as the layout being drawn, so that points projected by the camera land on
        // the pixels the test reads.
        Engine::CameraSystem::Of(engine).SetTargetSize(GetParam().width, GetParam().height);
        Saves().Save(SaveKeys::Keys, 2);
        Saves().Save(SaveKeys::Coins, 940.0f);
        Boot();
        Game().chestRoomPrefab =
            Engine::TemplateRef<Gameplay::ChestRoom>{content->LoadTemplate("templates/chest/ChestRoom.json")};
        WinAndWaitForTheWinScreen();
        StepSeconds(0.3f);
        Tap(*Active<UI::WinScreen>("Win"), "SafeArea/Panel/NextButton");
        auto* screen = Active<UI::ChestScreen>("Chests");
        EXPECT_NE(screen, nullptr);
        StepSeconds(2.5f); // the camera's blend over and the chests' drop
        return *screen;
    }

    Gameplay::ChestRoom& Room() const { return *Game().ChestRoom(); }
    glm::vec2 OnScreen(glm::vec3 world) const
    {
        // Camera::Main wants a mutable engine while this helper is const, hence the cast. The
        // depth in z is dropped, as only the place on the screen matters.
        const glm::vec3 at =
            Engine::Camera::Main(const_cast<Engine::Engine&>(engine))->WorldToScreenPoint(world);
        return {at.x, at.y};
    }
    Engine::Rect RectOf(UI::ChestScreen& screen, const char* path) const
    {
        // EXPECT_NE does not stop the test, so a missing path yields an empty rect here instead of
        // a null dereference, and the remaining paths are still checked.
        Engine::Transform* part = screen.GetTransform().Find(path);
        EXPECT_NE(part, nullptr) << path;
        return part ? part->GetSceneObject().GetComponent<Engine::RectTransform>()->GetScreenRect()
                    : Engine::Rect{};
    }
    // Gold pixels of the weapon picture on the wall.
    int GoldInTheOutline()
    {
        // The sampled box spans the full width of the picture but only its middle half in height:
        // a sprite 4 by 2 units is sampled over 4 by 1.
        const Engine::SpriteRenderer& outline = *Room().weaponBG;
        const glm::vec3 centre = outline.GetTransform().GetPosition();
        const glm::vec2 a = OnScreen(centre - glm::vec3(outline.size.x * 0.5f, outline.size.y * 0.25f, 0.0f));
        const glm::vec2 b = OnScreen(centre + glm::vec3(outline.size.x * 0.5f, outline.size.y * 0.25f, 0.0f));
        int gold = 0;
        // Both ends are included, so this reads 41 by 13 points, 533 in all; i = 20 and j = 6 fall
        // on the centre.
        for (int i = 0; i <= 40; ++i)
            for (int j = 0; j <= 12; ++j)
            {
                const glm::ivec3 c = Pixel({a.x + (b.x - a.x) * static_cast<float>(i) / 40.0f,
                                            a.y + (b.y - a.y) * static_cast<float>(j) / 12.0f});
                // The comparison adds 0 or 1. Gold needs strong red and green with little blue:
                // (220, 180, 60) counts, while white fails on its blue.
                gold += c.x > 180 && c.y > 140 && c.z < 110;
            }
        return gold;
    }
};

TEST_P(ChestScreenRenderTest, TheChestsShowClearOfTheScreenAndAFoundPartLightsUpTheOutline)
{
    UI::ChestScreen& screen = EnterTheRoom();
    Draw("ChestRoom");
    for (const char* path :
         {"SafeArea/Counters/Money", "SafeArea/Counters/Keys", "SafeArea/Progress", "SafeArea/Bottom/Hint"})
        ExpectInWindow(RectOf(screen, path), path);
    const Engine::Rect top = RectOf(screen, "SafeArea/Progress");
    const Engine::Rect hint = RectOf(screen, "SafeArea/Bottom/Hint");
    for (const auto& chest : Room().chestItems)
    {
        const glm::vec2 at = OnScreen(chest->GetComponent<Engine::Collider>()->GetBounds().center);
        SCOPED_TRACE(chest->GetSceneObject().GetName());
        // A box of 2 by 2 pixels around the point, because ExpectInWindow takes a rect.
        ExpectInWindow(Engine::Rect{at.x - 1.0f, at.y - 1.0f, 2.0f, 2.0f}, "chest");
        EXPECT_FALSE(top.Contains(at)) << "under the parts counter";
        EXPECT_FALSE(hint.Contains(at)) << "under the hint";
        // Wood or gold, not the wall or the floor around it.
        const glm::ivec3 c = Pixel(at);
        // Grey has equal channels and fails; a brown such as (140, 90, 50) passes with red 90
        // above blue.
        EXPECT_TRUE(c.x > c.z + 30) << c.x << " " << c.y << " " << c.z;
    }
    EXPECT_EQ(GoldInTheOutline(), 0) << "no part found yet";

    // ChestsWithPart holds indexes into chestItems, so its first entry picks a chest that gives a
    // part and not money.
    Room().ChestSelected(Room().chestItems[static_cast<std::size_t>(Room().ChestsWithPart()[0])].Get());
    StepSeconds(1.3f); // the part flies into the outline
    Draw("ChestRoomPart");
    EXPECT_GT(GoldInTheOutline(), 5);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ChestScreenRenderTest, Testing::PhoneLayouts(720, 1280),
                         Testing::LayoutName);
} // namespace
