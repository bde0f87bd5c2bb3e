/*
 * Checks how a brain picks a virtual camera and moves the real camera to it. Tests enable or
 * disable virtual cameras, then call Step, which makes the brain choose the live one, start a cut
 * or a blend, and write the position, rotation and field of view that are asserted. The blend
 * comes from a shared settings object when an entry matches the pair of camera names, and from the
 * brain's default otherwise.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Math.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
using Engine::CameraBlendDefinition;
using Engine::CameraBlendSettings;
using Engine::CameraBlendStyle;
using Engine::VirtualCamera;

// A main camera with a brain and three virtual cameras along the x axis.
class CameraBrainTest : public TestWorld
{
protected:
    CameraBrainTest()
    {
        Engine::SceneObject& main = CreateObject("Main Camera");
        main.SetTag(Engine::Camera::MainCameraTag);
        camera = main.AddComponent<Engine::Camera>();
        brain = main.AddComponent<Engine::CameraBrain>();
        brain->defaultBlend = {CameraBlendStyle::EaseInOut, 1.0f};
        // The brain shares this object with the fixture, so entries that a test adds or edits
        // later reach it without another assignment.
        brain->customBlends = blends;
        defaultCam = &Virtual("Default", {0, 0, 0}, 60);
        scopeCam = &Virtual("Scope", {10, 0, 0}, 20);
        loseCam = &Virtual("Lose", {0, 10, 0}, 40);
        // Both are disabled before the first Step, because a camera enabled later takes over from
        // an earlier one. That leaves Default as the first live camera.
        scopeCam->SetEnabled(false);
        loseCam->SetEnabled(false);
        Step();
    }

    VirtualCamera& Virtual(const char* name, glm::vec3 position, float fov)
    {
        VirtualCamera& cam = CreateWith<VirtualCamera>(name);
        cam.GetTransform().SetPosition(position);
        cam.lens.fieldOfView = fov;
        return cam;
    }
    // Switches the way the game does: enable the new camera, disable the others.
    void SwitchTo(VirtualCamera& to)
    {
        for (VirtualCamera* cam : {defaultCam, scopeCam, loseCam})
            cam->SetEnabled(cam == &to);
    }
    // Default and Lose both have x = 0, so this measures progress only in blends to or from Scope,
    // which stands at x = 10.
    float CameraX() const { return camera->GetTransform().GetPosition().x; }

    std::shared_ptr<CameraBlendSettings> blends = std::make_shared<CameraBlendSettings>();
    Engine::Camera* camera = nullptr;
    Engine::CameraBrain* brain = nullptr;
    VirtualCamera* defaultCam = nullptr;
    VirtualCamera* scopeCam = nullptr;
    VirtualCamera* loseCam = nullptr;
};

TEST_F(CameraBrainTest, FirstCameraIsACutAndDrivesTheMainCamera)
{
    EXPECT_EQ(brain->ActiveVirtualCamera(), defaultCam);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FLOAT_EQ(CameraX(), 0.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    EXPECT_TRUE(Engine::RenderWorld::Of(engine).view.valid);
}

TEST_F(CameraBrainTest, BlendReachesTheNewCameraInExactlyTheBlendTime)
{
    // At 60 frames a second, 0.25 s is 15 frames. The frame of the switch counts as progress 0, so
    // 7 more frames give t = 7/15 and x of about 4.5, 14 give x of about 9.87, and the 15th lands
    // on the target.
    blends->customBlends.push_back({"Default", "Scope", {CameraBlendStyle::EaseInOut, 0.25f}});
    SwitchTo(*scopeCam);
    Step(); // the switch: still at the old view
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_FLOAT_EQ(CameraX(), 0.0f);
    Step(7);
    EXPECT_GT(CameraX(), 0.5f);
    EXPECT_LT(CameraX(), 9.5f);
    Step(7); // 14 frames: one short of 0.25 s
    EXPECT_LT(CameraX(), 10.0f);
    EXPECT_TRUE(brain->IsBlending());
    Step();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FLOAT_EQ(CameraX(), 10.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 20.0f);
}

TEST_F(CameraBrainTest, EaseInOutFollowsSmoothStep)
{
    blends->customBlends.push_back({"Default", "Scope", {CameraBlendStyle::EaseInOut, 0.5f}});
    SwitchTo(*scopeCam);
    Step();
    // 15 of the 30 frames put t at 0.5, where the curve crosses one half: 3/4 - 2/8 = 0.5, so x =
    // 5. A linear blend would pass here too, which is why a second point is checked.
    Step(15);
    EXPECT_NEAR(CameraX(), 5.0f, 1e-3f);
    Step(5); // two thirds of the way: 3t^2 - 2t^3 = 20/27
    EXPECT_NEAR(CameraX(), 10.0f * 20.0f / 27.0f, 1e-3f);
}

struct BlendCase
{
    const char* name;
    const char* from;
    const char* to;
    float expectedTime;
};

class CameraBlendLookupTest : public ::testing::TestWithParam<BlendCase>
{
};

TEST_P(CameraBlendLookupTest, PicksTheMostSpecificEntry)
{
    CameraBlendSettings settings;
    // The most general entry comes first, so a search that stopped at the first match would return
    // 9 for every case. No case matches both half-wildcard entries without also matching the exact
    // one, so their order against each other is not covered.
    settings.customBlends = {
        {"**ANY CAMERA**", "**ANY CAMERA**", {CameraBlendStyle::Linear, 9.0f}},
        {"Default", "**ANY CAMERA**", {CameraBlendStyle::Linear, 3.0f}},
        {"**ANY CAMERA**", "Scope", {CameraBlendStyle::Linear, 2.0f}},
        {"Default", "Scope", {CameraBlendStyle::Linear, 1.0f}},
    };
    const BlendCase& c = GetParam();
    const CameraBlendDefinition* found = settings.Find(c.from, c.to);
    ASSERT_NE(found, nullptr);
    EXPECT_FLOAT_EQ(found->time, c.expectedTime);
}

// The generator turns each case's name into part of the test's name, so the names have to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Lookup, CameraBlendLookupTest,
                         ::testing::Values(BlendCase{"Exact", "Default", "Scope", 1.0f},
                                           BlendCase{"AnyToScope", "Lose", "Scope", 2.0f},
                                           BlendCase{"DefaultToAny", "Default", "Lose", 3.0f},
                                           BlendCase{"AnyToAny", "Lose", "Default", 9.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraBlendSettingsTest, NoEntryMeansNoCustomBlend)
{
    CameraBlendSettings settings;
    // An entry has a direction: Scope to Default does not serve the way back.
    settings.customBlends = {{"Scope", "Default", {}}};
    EXPECT_EQ(settings.Find("Default", "Scope"), nullptr);
}

TEST_F(CameraBrainTest, CustomBlendOverridesTheDefaultAndRunTimeEditsApply)
{
    blends->customBlends.push_back({"Default", "Scope", {CameraBlendStyle::Cut, 0.0f}});
    SwitchTo(*scopeCam);
    Step();
    EXPECT_FLOAT_EQ(CameraX(), 10.0f); // a cut, not the 1 s default

    SwitchTo(*defaultCam); // no entry for this pair: the default 1 s
    Step();
    StepSeconds(0.5f);
    EXPECT_TRUE(brain->IsBlending());

    blends->customBlends[0].blend = {CameraBlendStyle::Linear, 0.2f}; // the game retunes the zoom
    // This switch comes halfway through the 1 s blend back to Default, so it also shows that a
    // blend started during another one still ends exactly on its target after its own 0.2 s.
    SwitchTo(*scopeCam);
    Step();
    StepSeconds(0.2f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FLOAT_EQ(CameraX(), 10.0f);
}

TEST_F(CameraBrainTest, DisablingTheLiveCameraHandsBackToThePreviousOne)
{
    brain->defaultBlend = {CameraBlendStyle::Cut, 0.0f};
    scopeCam->SetEnabled(true);
    loseCam->SetEnabled(true);
    // All three cameras are enabled now, and the one enabled last wins. Scope has not been live in
    // any frame, yet it is next in line once Lose is disabled, ahead of Default, which was enabled
    // earlier.
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), loseCam);
    EXPECT_TRUE(loseCam->IsLive());
    loseCam->SetEnabled(false);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), scopeCam);
    EXPECT_FLOAT_EQ(CameraX(), 10.0f);
}

TEST_F(CameraBrainTest, FollowAndLookAtTargets)
{
    brain->defaultBlend = {CameraBlendStyle::Cut, 0.0f};
    Engine::Transform& target = CreateObject("Target").GetTransform();
    target.SetPosition({5, 0, 20});
    loseCam->follow = &target;
    loseCam->lookAt = &target;
    // The camera's place is the target plus this offset: (5, 0, 20) + (0, 0, -10) = (5, 0, 10).
    // The target then lies straight ahead on +z, which gives forward.z = 1. The default blend is a
    // cut, so one Step is enough to get there.
    loseCam->followOffset = {0, 0, -10};
    SwitchTo(*loseCam);
    Step();
    glm::vec3 position = camera->GetTransform().GetPosition();
    EXPECT_NEAR(position.x, 5.0f, 1e-4f);
    EXPECT_NEAR(position.z, 10.0f, 1e-4f);
    glm::vec3 forward = camera->GetTransform().Forward();
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);

    target.SetPosition({5, 0, 30}); // the cause of the loss moves: the camera keeps up
    Step();
    EXPECT_NEAR(camera->GetTransform().GetPosition().z, 20.0f, 1e-4f);
}

TEST_F(CameraBrainTest, NoiseShakesOnlyWhileItHasGain)
{
    defaultCam->noise.rotationAmplitude = {1, 1, 1};
    // The amplitude alone must not move the camera, as the gain is still at its default.
    Step(5);
    glm::quat still = camera->GetTransform().GetRotation();
    EXPECT_TRUE(Engine::Math::Approximately(still, glm::quat(1, 0, 0, 0)));
    defaultCam->noise.amplitudeGain = 1.5f;
    Step(10);
    EXPECT_GT(Engine::Math::Angle(camera->GetTransform().GetRotation(), still), 0.05f);
    defaultCam->noise.amplitudeGain = 0.0f;
    Step();
    // The rotation returns to the unshaken one within a single frame, so the shake is not
    // accumulated in the transform.
    EXPECT_TRUE(Engine::Math::Approximately(camera->GetTransform().GetRotation(), still));
}
} // namespace

namespace
{
// The shake of a virtual camera after a few frames in a fresh engine.
glm::quat ShakenRotation(unsigned seed)
{
    // Each call builds its own engine, so no random state carries over and the seed is the only
    // thing that differs between calls.
    Engine::Engine engine(seed);
    auto* cam = engine.CreateObject("Shaky").AddComponent<Engine::VirtualCamera>();
    cam->noise.amplitudeGain = 1.5f;
    for (int i = 0; i < 10; ++i)
        engine.Step(1.0f / 60.0f);
    // Read from the virtual camera itself, since this engine has no brain to copy the state to a
    // real camera.
    return cam->State().rotation;
}

TEST(VirtualCameraNoiseTest, SameSeedSameShakeOtherSeedOtherShake)
{
    EXPECT_TRUE(Engine::Math::Approximately(ShakenRotation(7), ShakenRotation(7), 1e-4f));
    // The tolerance is looser than the one above, so the two shakes have to differ clearly and not
    // just by rounding.
    EXPECT_FALSE(Engine::Math::Approximately(ShakenRotation(7), ShakenRotation(8), 1e-2f));
}
} // namespace
