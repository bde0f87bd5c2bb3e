/*
 * Checks a camera's conversions between world, viewport and screen space, the choice of the main
 * camera, and its overlay stack. The fixture fixes the target size, position and rotation, so
 * expected points can be worked out by hand. In viewport and screen points, z carries the distance
 * in front of the camera.
 */
#include "engine/camera/Camera.h"

#include "engine/camera/CameraSystem.h"
#include "engine/core/Math.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace
{
using Engine::Camera;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public TestWorld
{
protected:
    CameraTest() : camera(CreateWith<Camera>("Main Camera"))
    {
        Engine::CameraSystem::Of(engine).SetTargetSize(800, 400);
        camera.GetTransform().SetPosition({1, 2, 3});
        // With this yaw the camera's right is -z, which is why points to the right of the view
        // have a smaller world z.
        camera.GetTransform().SetRotation(Engine::Math::Euler(0, 90, 0)); // looking along +x
    }

    Camera& camera;
};

TEST_F(CameraTest, AspectComesFromTheRenderTarget)
{
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    // A size with a zero side is refused with a warning and the previous one stays, so the aspect
    // remains 800 / 400 = 2.
    Engine::CameraSystem::Of(engine).SetTargetSize(0, 10);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "0x10"));
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
}

TEST_F(CameraTest, ViewportCentreIsStraightAhead)
{
    ExpectNear(camera.ViewportToWorldPoint({0.5f, 0.5f, 10}), {11, 2, 3});
    ExpectNear(camera.WorldToViewportPoint({11, 2, 3}), {0.5f, 0.5f, 10});
    Engine::Ray ray = camera.ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(ray.direction, {1, 0, 0});
    // The ray starts 0.3 in front of the camera at x = 1, not at the camera itself.
    ExpectNear(ray.origin, {1.3f, 2, 3});
}

TEST_F(CameraTest, ViewportEdgesFollowFieldOfViewAndAspect)
{
    camera.fieldOfView = 90.0f; // half height = distance
    // Top edge at distance 5 is 5 up; the right edge is twice as far out (aspect 2), towards -z.
    ExpectNear(camera.ViewportToWorldPoint({0.5f, 1.0f, 5}), {6, 7, 3});
    // At 90 degrees the half height at distance 5 is 5 * tan(45) = 5, and aspect 2 makes the half
    // width 10, so z = 3 - 10 = -7.
    ExpectNear(camera.ViewportToWorldPoint({1.0f, 0.5f, 5}), {6, 2, -7});
}

struct PointCase
{
    glm::vec3 viewport;
};

class CameraRoundTripTest : public CameraTest, public ::testing::WithParamInterface<PointCase>
{
};

TEST_P(CameraRoundTripTest, WorldViewportAndScreenConvertBothWays)
{
    glm::vec3 v = GetParam().viewport;
    glm::vec3 world = camera.ViewportToWorldPoint(v);
    ExpectNear(camera.WorldToViewportPoint(world), v);
    glm::vec3 screen = camera.ViewportToScreenPoint(v);
    ExpectNear(screen, {v.x * 800, v.y * 400, v.z});
    ExpectNear(camera.ScreenToWorldPoint(screen), world);
    Engine::Ray ray = camera.ScreenPointToRay(screen);
    // The length is measured from the ray's own origin, because that is not the camera's position.
    glm::vec3 along = ray.GetPoint(glm::length(world - ray.origin));
    ExpectNear(along, world, 1e-2f);
}

// The last point lies outside the 0 to 1 range, so the conversions must not clamp.
INSTANTIATE_TEST_SUITE_P(Points, CameraRoundTripTest,
                         ::testing::Values(PointCase{{0.5f, 0.5f, 1}}, PointCase{{0, 0, 3}},
                                           PointCase{{1, 1, 20}}, PointCase{{0.25f, 0.8f, 100}},
                                           PointCase{{-0.5f, 1.5f, 7}}));

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera)
{
    EXPECT_EQ(Camera::Main(engine), nullptr);
    camera.GetSceneObject().SetTag(Camera::MainCameraTag);
    EXPECT_EQ(Camera::Main(engine), &camera);
    camera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), nullptr);
}

TEST_F(CameraTest, OverlaysGoToTheFrontOfTheStackOnce)
{
    Camera& ui = CreateWith<Camera>("UI Camera");
    Camera& other = CreateWith<Camera>("Other");
    camera.AddToStack(other);
    camera.AddToStack(ui);
    // Adding the same camera again must leave one entry. Each new overlay goes in at the front, so
    // ui ends up before other although it was added later.
    camera.AddToStack(ui);
    ASSERT_EQ(camera.cameraStack.size(), 2u);
    EXPECT_EQ(camera.cameraStack[0].Get(), &ui);
    EXPECT_EQ(camera.cameraStack[1].Get(), &other);
    EXPECT_EQ(ui.renderType, Engine::CameraRenderType::Overlay);
    // A camera is not accepted into its own stack, so the size stays 2.
    camera.AddToStack(camera);
    EXPECT_EQ(camera.cameraStack.size(), 2u);
}
} // namespace
