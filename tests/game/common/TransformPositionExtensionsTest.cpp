#include "game/common/TransformPositionExtensions.h"

#include "engine/camera/Camera.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace
{
using UI::Utils::TransformPositionExtensions;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-2f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A game camera at the origin looking along +z, and a canvas of 1080x1920 units.
class TransformPositionExtensionsTest : public TestWorld
{
protected:
    TransformPositionExtensionsTest()
    {
        Engine::UiSystem::Of(engine).screenSize = {1080.0f, 1920.0f};
        gameCamera.SetTargetSize(1080, 1920);
        auto& canvasObject = CreateObject("Canvas");
        canvasObject.AddComponent<Engine::RectTransform>();
        canvas = canvasObject.AddComponent<Engine::Canvas>();
        canvas->referenceResolution = {1080.0f, 1920.0f};
    }

    Engine::Camera& gameCamera = CreateWith<Engine::Camera>("GameCamera");
    Engine::Canvas* canvas = nullptr;
};

TEST_F(TransformPositionExtensionsTest, WorldToUiIsRelativeToTheCanvasCentre)
{
    // Straight ahead is the centre; a point on the right edge of the view is half a width right.
    ExpectNear(TransformPositionExtensions::WorldToUiPosition({0, 0, 10}, gameCamera, *canvas), {0, 0, 0});
    const glm::vec3 rightEdge = gameCamera.ViewportToWorldPoint({1.0f, 0.5f, 10.0f});
    ExpectNear(TransformPositionExtensions::WorldToUiPosition(rightEdge, gameCamera, *canvas), {540, 0, 0});
    const glm::vec3 bottomLeft = gameCamera.ViewportToWorldPoint({0.0f, 0.0f, 10.0f});
    ExpectNear(TransformPositionExtensions::WorldToUiPosition(bottomLeft, gameCamera, *canvas),
               {-540, -960, 0});
}

TEST_F(TransformPositionExtensionsTest, UiToWorldCarriesAViewportPointBetweenCameras)
{
    auto& uiCamera = CreateWith<Engine::Camera>("UiCamera");
    uiCamera.SetTargetSize(1080, 1920);
    uiCamera.GetTransform().SetPosition({100, 0, 0});
    gameCamera.GetTransform().SetRotation(Engine::Math::Euler(0, 90, 0));

    // Five units ahead of the UI camera is five units ahead of the game camera.
    ExpectNear(TransformPositionExtensions::UiToWorldPosition({100, 0, 5}, uiCamera, gameCamera), {5, 0, 0});
    const glm::vec3 viewport = uiCamera.WorldToViewportPoint({101, 1, 5});
    ExpectNear(TransformPositionExtensions::UiToWorldPosition({101, 1, 5}, uiCamera, gameCamera),
               gameCamera.ViewportToWorldPoint(viewport));
}
} // namespace
