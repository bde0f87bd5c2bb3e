/*
 * Checks which camera the controller makes live in its default, scope and lose roles, and how it
 * rewrites the shared blend asset when the scope's switch time changes. The tests drive it
 * directly or through the scope controller, then read the outcome from the brain, the blend list
 * and the cameras' enabled flags. Blend times are written into the asset itself, so some tests
 * also destroy the controller and check that the old times return. Camera shake, overlay stacking
 * and the physical scope's visibility run on the same fixture.
 */
#include "game/combat/CameraController.h"

#include "tests/game/combat/ScopeFixture.h"

namespace
{
using CameraControllerTest = ScopeFixture;
using Blend = Engine::CameraBlendDefinition;

TEST_F(CameraControllerTest, FirstFrameSwitchesToTheDefaultCamera)
{
    EXPECT_EQ(Live(), defaultCam);
    EXPECT_EQ(cameras->CurrentCamera(), defaultCam);
    EXPECT_FALSE(scopeCam->IsEnabled());
    EXPECT_FALSE(loseCam->IsEnabled());
    EXPECT_FLOAT_EQ(cameras->ScopeDuration(), 0.25f);
}

TEST_F(CameraControllerTest, ScopeToggleSwitchesRoles)
{
    cameras->ToggleScopeCam(true);
    EXPECT_EQ(Live(), scopeCam);
    EXPECT_FALSE(defaultCam->IsEnabled());
    // The roles swap at once, before a frame has run. The blend is looked for one frame later,
    // when the brain has had its turn.
    Step();
    EXPECT_TRUE(brain->IsBlending());
    cameras->ToggleScopeCam(false);
    EXPECT_EQ(Live(), defaultCam);
    EXPECT_FALSE(scopeCam->IsEnabled());
}

TEST_F(CameraControllerTest, ZoomDurationRewritesTheScopeBlendsOnly)
{
    scope->UpgradeSwitchDuration(0.2f);
    EXPECT_FLOAT_EQ(cameras->ScopeDuration(), 0.2f);
    for (int i : {0, 1})
    {
        EXPECT_EQ(blends->customBlends[i].blend.style, Engine::CameraBlendStyle::EaseInOut) << i;
        EXPECT_FLOAT_EQ(blends->customBlends[i].blend.time, 0.2f) << i;
    }
    EXPECT_EQ(blends->customBlends[2].blend.style, Engine::CameraBlendStyle::Cut) << "other pairs untouched";
    EXPECT_FLOAT_EQ(brain->BlendBetween(defaultCam, *scopeCam).time, 0.2f) << "the brain sees the same asset";

    engine.Destroy(cameras->GetSceneObject());
    Step();
    EXPECT_FLOAT_EQ(blends->customBlends[0].blend.time, 0.25f) << "the scene's end restores the default";
    EXPECT_FLOAT_EQ(blends->customBlends[1].blend.time, 0.25f);
}

TEST_F(CameraControllerTest, BlendsComeBackEvenWhenTheScopeCameraGoesFirst)
{
    cameras->UpgradeScopeDuration(0.2f);
    // The scope camera is gone a full frame before the controller, so the restore cannot depend on
    // that camera still being there.
    engine.Destroy(scopeCam->GetSceneObject());
    Step();
    engine.Destroy(cameras->GetSceneObject());
    Step();
    EXPECT_FLOAT_EQ(blends->customBlends[0].blend.time, 0.25f);
    EXPECT_FLOAT_EQ(blends->customBlends[1].blend.time, 0.25f);
}

TEST_F(CameraControllerTest, OnlyTheFirstEntryEachWayIsRewritten)
{
    // The list already holds three entries, so these land at 3 and 4. They also lead to and from
    // the scope camera but come later in the list, so they keep their 3 s.
    blends->customBlends.push_back({"ScopeCam", "LoseCam", {Engine::CameraBlendStyle::Linear, 3.0f}});
    blends->customBlends.push_back({"LoseCam", "ScopeCam", {Engine::CameraBlendStyle::Linear, 3.0f}});
    cameras->UpgradeScopeDuration(0.4f);
    EXPECT_FLOAT_EQ(blends->customBlends[0].blend.time, 0.4f);
    EXPECT_FLOAT_EQ(blends->customBlends[1].blend.time, 0.4f);
    EXPECT_FLOAT_EQ(blends->customBlends[3].blend.time, 3.0f);
    EXPECT_FLOAT_EQ(blends->customBlends[4].blend.time, 3.0f);
}

TEST_F(CameraControllerTest, AnAssetWithoutTheScopeCameraKeepsItsBlendsButTheTimingFollows)
{
    // No entry names the scope camera now, so there is no blend to retime, yet the scope's own
    // timing must still change.
    blends->customBlends = {{"A", "B", {Engine::CameraBlendStyle::Linear, 1.0f}}};
    scope->UpgradeSwitchDuration(0.2f);
    EXPECT_FLOAT_EQ(blends->customBlends[0].blend.time, 1.0f);
    Controls::ScopeController::SwitchScope.Raise(true);
    // Twelve frames make 0.2 s, short of the default 0.25 s, so being in focus by now shows that
    // the new duration is used.
    Step(12);
    EXPECT_TRUE(scope->FocusOn()) << "0.2 s of game time";
}

TEST_F(CameraControllerTest, LoseCameraFollowsAndLooksAtTheCause)
{
    Engine::SceneObject& carrier = CreateObject("Carrier");
    cameras->ChangeToLoseCamera(carrier);
    EXPECT_EQ(Live(), loseCam);
    EXPECT_EQ(loseCam->follow.Get(), &carrier.GetTransform());
    EXPECT_EQ(loseCam->lookAt.Get(), &carrier.GetTransform());
    EXPECT_FALSE(defaultCam->IsEnabled());
    EXPECT_EQ(cameras->LoseTarget(), &carrier);
}

TEST_F(CameraControllerTest, ShakeResetsAtItsOwnTimeEvenAfterASecondShake)
{
    cameras->Shake();
    EXPECT_FLOAT_EQ(defaultCam->noise.amplitudeGain, 1.5f);
    StepSeconds(0.2f);
    cameras->Shake();
    EXPECT_FLOAT_EQ(defaultCam->noise.amplitudeGain, 1.5f);
    // 0.2 + 0.17 = 0.37 s, past the first reset at 0.35 s but before 0.55 s, when the second
    // shake's own is due. A zero here means the second shake does not extend the first.
    StepSeconds(0.17f); // the first shake's 0.35 s are up
    EXPECT_FLOAT_EQ(defaultCam->noise.amplitudeGain, 0.0f);
    engine.time.timeScale = 0.0f; // the reset runs in real time
    cameras->Shake();
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(defaultCam->noise.amplitudeGain, 0.0f);
}

TEST_F(CameraControllerTest, OverlayCamerasGoToTheFrontOfTheMainStack)
{
    auto& first = CreateWith<Engine::Camera>("UI Camera");
    auto& second = CreateWith<Engine::Camera>("Other UI Camera");
    Controls::CameraController::AddOverlayCam(first);
    Controls::CameraController::AddOverlayCam(second);
    ASSERT_EQ(mainCamera->cameraStack.size(), 2u);
    EXPECT_EQ(mainCamera->cameraStack[0].Get(), &second);
    EXPECT_EQ(mainCamera->cameraStack[1].Get(), &first);
}

TEST_F(CameraControllerTest, ScopeModelSwapHidesTheNewModel)
{
    Engine::SceneObject& other = CreateObject("OtherScope");
    physicalScope->ChangeScope(&other);
    EXPECT_FALSE(other.IsActiveSelf());
    physicalScope->ToggleVisibility(true);
    // Shown and hidden again within one frame. The wait that follows gives a show left pending the
    // time to appear.
    physicalScope->ToggleVisibility(false);
    StepSeconds(0.5f);
    EXPECT_FALSE(other.IsActiveSelf()) << "hiding kills the pending show";
}
} // namespace
