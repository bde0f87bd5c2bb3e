/*
 * Plays the shared show / hide controller on an otherwise bare object and checks its state name,
 * alpha and scale. SetUp builds the object and loads the controller from the content folder; each
 * test then sends triggers, steps the world and reads the results. Nothing here writes alpha or
 * scale, so the expected values come from the clips in the JSON file, and retiming those clips can
 * break the step counts used below.
 */
#include "engine/animation/Animator.h"
#include "engine/content/ContentDatabase.h"
#include "engine/ui/AlphaGroup.h"
#include "tests/content/ContentTestWorld.h"

namespace
{
// A screen root as the screens build it: an alpha group and an animator
// playing the shared show / hide controller.
class ScreenAnimationContentTest : public ContentTestWorld
{
protected:
    void SetUp() override
    {
        Engine::SceneObject& screen = CreateObject("Screen");
        group = screen.AddComponent<Engine::AlphaGroup>();
        animator = screen.AddComponent<Engine::Animator>();
        Engine::ContentErrors errors;
        animator->controller = Engine::AnimatorController::LoadFile(
            std::string(LONGSHOT_CONTENT_DIR) + "/animation/Screen.json", errors, "animation/Screen.json");
        ASSERT_NE(animator->controller, nullptr) << (errors.empty() ? "" : errors.front().ToString());
        transform = &screen.GetTransform();
    }

    Engine::AlphaGroup* group = nullptr;
    Engine::Animator* animator = nullptr;
    Engine::Transform* transform = nullptr;
};

TEST_F(ScreenAnimationContentTest, StartsHiddenThenFadesAndGrowsIn)
{
    // The step comes first so that Hidden has been applied before alpha is read.
    Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);

    animator->SetTrigger("Show");
    // Six steps must land inside the clip: alpha is checked from both sides, so a jump straight to
    // the end fails as well.
    Step(6);
    EXPECT_EQ(animator->GetCurrentStateName(), "Show");
    EXPECT_GT(group->alpha, 0.2f);
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_LT(transform->GetLocalScale().x, 1.03f);

    StepSeconds(0.5f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Shown");
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(transform->GetLocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(transform->GetLocalScale().y, 1.0f);
    EXPECT_FLOAT_EQ(transform->GetLocalScale().z, 1.0f) << "depth is left alone";
}

TEST_F(ScreenAnimationContentTest, HideFadesOutAndShrinksBackToHidden)
{
    animator->SetTrigger("Show");
    StepSeconds(0.5f);
    animator->SetTrigger("Hide");
    Step(8);
    EXPECT_EQ(animator->GetCurrentStateName(), "Hide");
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_LT(transform->GetLocalScale().x, 1.0f);

    StepSeconds(0.5f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

// A hide asked for mid-show wins at once, and a show asked twice leaves no
// trigger behind to reopen the screen after it has been hidden.
TEST_F(ScreenAnimationContentTest, InterruptedAndRepeatedTriggersEndWhereAsked)
{
    animator->SetTrigger("Show");
    Step(3);
    animator->SetTrigger("Show");
    Step();
    animator->SetTrigger("Hide");
    // Long enough for Hide to finish and for a left-over Show to reopen the screen, so ending in
    // Hidden rules out both.
    StepSeconds(0.6f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}
} // namespace
