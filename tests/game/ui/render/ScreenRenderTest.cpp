#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/ui/ScreenFixture.h"
#include "tests/support/OffscreenView.h"

#include <cstdlib>
#include <memory>

namespace
{
struct Layout
{
    const char* name;
    int width;
    int height;
};

// Draws the shipped screens offscreen, upright and on their side.
class ScreenRenderTest : public ScreenWorld, public ::testing::WithParamInterface<Layout>
{
protected:
    void SetUp() override
    {
        const Layout layout = GetParam();
        if (!view.Open(layout.width, layout.height))
            GTEST_SKIP() << "no OpenGL context on this machine";
        Engine::UiSystem::Of(engine).screenSize = {layout.width, layout.height};
        AddEventSystem();
        manager = &AddShippedManager();
    }

    void TearDown() override
    {
        DestroyAllObjects();
        view.Close();
    }

    // Set LONGSHOT_SCREEN_SHOTS to a folder to look at the frames.
    void Draw(const std::string& name) { view.Draw(engine, name + "-" + GetParam().name); }
    glm::ivec3 Pixel(glm::vec2 screenPoint) const { return view.Pixel(screenPoint); }

    glm::vec2 CentreOf(Module::Ui::AnimatedScreen& screen, const char* path)
    {
        auto* rect = screen.GetTransform().Find(path)->GetSceneObject().GetComponent<Engine::RectTransform>();
        return rect->GetScreenRect().Center();
    }

    Testing::OffscreenView view;
    Module::Ui::UiScreenManager* manager = nullptr;
};

TEST_P(ScreenRenderTest, TheWinPanelAndItsNextButtonAreOnScreen)
{
    Module::Ui::AnimatedScreen* win = manager->ShowScreen("Win");
    ASSERT_NE(win, nullptr);
    StepSeconds(0.5f);
    Draw("Win");
    const glm::vec2 button = CentreOf(*win, "SafeArea/Panel/NextButton");
    EXPECT_GT(button.x, 0.0f);
    EXPECT_LT(button.x, static_cast<float>(GetParam().width));
    EXPECT_GT(button.y, 0.0f);
    EXPECT_LT(button.y, static_cast<float>(GetParam().height));
    // The green button over the dark blue panel.
    const glm::ivec3 green = Pixel(button + glm::vec2(0.0f, 12.0f));
    EXPECT_GT(green.y, green.x + 40) << green.x << " " << green.y << " " << green.z;
    const glm::ivec3 panel = Pixel(CentreOf(*win, "SafeArea/Panel"));
    EXPECT_GT(panel.z, panel.x) << panel.x << " " << panel.y << " " << panel.z;
}

TEST_P(ScreenRenderTest, ThePauseScreenCoversTheHud)
{
    manager->ShowScreen("Ingame");
    Module::Ui::AnimatedScreen* pause = manager->ShowScreen("PauseScreen");
    StepSeconds(0.5f);
    Draw("Pause");
    const glm::ivec3 resume = Pixel(CentreOf(*pause, "SafeArea/Panel/ResumeButton") + glm::vec2(0.0f, 12.0f));
    EXPECT_GT(resume.y, resume.x + 40);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScreenRenderTest,
                         ::testing::Values(Layout{"portrait", 360, 640}, Layout{"landscape", 640, 360}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
