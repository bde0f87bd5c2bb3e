#include "engine/camera/Camera.h"
#include "engine/camera/Ray.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/Attackable.h"
#include "game/combat/CameraController.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/PlayerShoot.h"
#include "game/combat/RotateController.h"
#include "game/combat/ScopeController.h"
#include "game/combat/Weapon.h"
#include "game/progression/GameControl.h"
#include "game/ui/framework/AnimatedScreen.h"
#include "game/weapons/WeaponConfig.h"
#include "tests/scenario/ContentGame.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <vector>

namespace
{
// A hit the target box's receiver took.
struct Hit
{
    float damage = 0.0f;
    glm::vec3 point{0.0f};
};

// The first level of the shipped game, started with the HUD's start gesture;
// a box that takes shots stands a few metres from the player, a little off
// the line of sight, so that the finger has to aim at it first. The shot is
// fired only through the finger: a drag to aim, a press and hold of the scope
// control, a release.
class AimAndFireScenarioTest : public ContentGame
{
protected:
    static constexpr float TargetDistance = 7.0f;
    static constexpr float TargetSize = 0.6f;

    void SetUp() override
    {
        Boot();
        if (HasFatalFailure())
            return;
        StartGesture();
        ASSERT_EQ(Game().State(), GameState::InGame) << "the start gesture did not start the level";
        ASSERT_NE(Player(), nullptr);
        ASSERT_NE(Shooter(), nullptr);
        ASSERT_TRUE(Shooter()->currentWeapon) << "the player holds no weapon";
        PlaceTarget();
        // Booting offline reports the missing network; nothing else may.
        errorsAtStart = logs.Count(Engine::LogLevel::Error);
    }

    Player::PlayerBase* Player() const { return Game().player.Get(); }
    Player::PlayerShoot* Shooter() const { return Player() ? Player()->Shoot() : nullptr; }
    float WeaponDamage() const { return Shooter()->currentWeapon->config->damage; }
    float ZoomDuration() const { return Controls::CameraController::Instance->ScopeDuration(); }
    bool ScopeOn() const { return Controls::ScopeController::Instance->ScopeOn(); }

    // The box, 5 degrees of yaw and 2 of pitch from the view, each towards
    // the middle of the level's aiming window so that it can be reached.
    void PlaceTarget()
    {
        Engine::Camera* camera = Engine::Camera::Main(Game().GetEngine());
        ASSERT_NE(camera, nullptr);
        const Engine::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0.0f});
        const glm::vec3 forward = glm::normalize(ray.direction);
        const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
        const float pitch = -glm::degrees(std::asin(forward.y));
        const auto* rotate = Player()->GetSceneObject().GetComponent<Controls::RotateController>();
        ASSERT_NE(rotate, nullptr);
        const glm::vec2 h = rotate->horizontalLimits;
        const glm::vec2 v = rotate->verticalLimits;
        const float toYaw = Engine::Math::DeltaAngle(yaw, 0.5f * (h.x + h.y)) >= 0.0f ? 5.0f : -5.0f;
        const float toPitch = 0.5f * (v.x + v.y) >= pitch ? 2.0f : -2.0f;
        const glm::vec3 direction =
            Engine::Math::Euler(pitch + toPitch, yaw + toYaw, 0.0f) * glm::vec3(0, 0, 1);

        Engine::SceneObject& target = Game().GetEngine().CreateObject("Target");
        target.SetTag("Attackable");
        target.GetTransform().SetPosition(ray.origin + direction * TargetDistance);
        _targetBox = target.AddComponent<Engine::BoxCollider>();
        _targetBox->size = glm::vec3(TargetSize);
        auto* receiver = target.AddComponent<Entities::Attackable>();
        _hits = receiver->OnAttacked.Subscribe(
            [this](float damage, glm::vec3 point) {
                hits.push_back({damage, point});
            });
        _shots = Shooter()->OnShoot.Subscribe([this](int) { ++shots; });
        ASSERT_FALSE(CentreRayHitsTarget()) << "the target must need aiming";
    }

    Engine::Bounds TargetBounds() const { return _targetBox->GetBounds(); }
    glm::vec3 TargetCentre() const { return TargetBounds().center; }

    // What the shot's own ray would hit: from the main camera through the
    // screen centre, against the player's shot mask.
    bool CentreRayHitsTarget() const
    {
        Engine::Camera* camera = Engine::Camera::Main(Game().GetEngine());
        const Engine::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0.0f});
        Engine::RaycastHit hit;
        return Engine::Physics::Raycast(ray.origin, ray.direction, 100.0f,
                                        Engine::LayerMask(Shooter()->shootMask), hit) &&
               hit.collider == _targetBox;
    }

    // Closed loop: drags on the play area, reading the camera between them,
    // until the screen centre is on the box.
    void AimAtTarget()
    {
        ASSERT_TRUE(AimAt([this] { return TargetCentre(); }, 0.5f)) << "the view did not reach the target";
        ASSERT_TRUE(CentreRayHitsTarget());
    }

    glm::vec2 ScopeControlCentre() const
    {
        Module::Ui::AnimatedScreen* hud = Screen("Ingame");
        Engine::Transform* button = hud ? hud->GetTransform().Find("SafeArea/ScopeButton") : nullptr;
        auto* rect = button ? button->GetSceneObject().GetComponent<Engine::RectTransform>() : nullptr;
        if (!rect)
        {
            ADD_FAILURE() << "the in-game screen has no scope control";
            return {};
        }
        return rect->GetScreenRect().Center();
    }

    // Presses the scope control, holds it for `frames` frames and lets go.
    void PressScopeFor(int frames)
    {
        const glm::vec2 at = ScopeControlCentre();
        pointer.DragTo(at, 1);
        Frames(1);
        pointer.Press(at);
        Frames(1);
        ASSERT_TRUE(ScopeOn()) << "the press did not raise the scope";
        Frames(frames - 1);
        pointer.Release();
        Frames(1);
    }

    std::vector<Hit> hits;
    int shots = 0;
    std::size_t errorsAtStart = 0;

private:
    Engine::BoxCollider* _targetBox = nullptr;
    Engine::ScopedConnection _hits;
    Engine::ScopedConnection _shots;
};

TEST_F(AimAndFireScenarioTest, AHoldPastTheZoomFiresAndTheShotDealsTheWeaponsDamage)
{
    ASSERT_NO_FATAL_FAILURE(AimAtTarget());
    const int ammo = Shooter()->Ammo();
    const int zoomFrames = static_cast<int>(std::ceil(ZoomDuration() / FrameTime));
    ASSERT_NO_FATAL_FAILURE(PressScopeFor(zoomFrames + 6));
    EXPECT_EQ(shots, 1) << "the release after the zoom fires once";
    EXPECT_EQ(Shooter()->Ammo(), ammo - 1);

    ASSERT_TRUE(RunUntil([this] { return !hits.empty(); }, 3.0f)) << "the projectile never reached the box";
    Seconds(1.0f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].damage, WeaponDamage());
    const Engine::Bounds box = TargetBounds();
    EXPECT_LE(glm::length(glm::max(glm::abs(hits[0].point - box.center) - box.extents, glm::vec3(0.0f))),
              0.01f)
        << "the hit lands on the box";
    EXPECT_EQ(logs.Count(Engine::LogLevel::Error), errorsAtStart) << "the shot logs no error";
}

TEST_F(AimAndFireScenarioTest, AReleaseBeforeTheZoomCompletesFiresNothing)
{
    ASSERT_NO_FATAL_FAILURE(AimAtTarget());
    const int ammo = Shooter()->Ammo();
    const int zoomFrames = static_cast<int>(std::ceil(ZoomDuration() / FrameTime));
    ASSERT_GE(zoomFrames, 4) << "the zoom is too short to let go early";
    ASSERT_NO_FATAL_FAILURE(PressScopeFor(zoomFrames / 2));
    EXPECT_FALSE(ScopeOn()) << "an early release closes the scope at once";
    Seconds(2.0f);
    EXPECT_EQ(shots, 0);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(Shooter()->Ammo(), ammo);

    // The control is ready again: the next hold past the zoom does fire.
    ASSERT_NO_FATAL_FAILURE(AimAtTarget());
    ASSERT_NO_FATAL_FAILURE(PressScopeFor(zoomFrames + 6));
    EXPECT_EQ(shots, 1);
    EXPECT_TRUE(RunUntil([this] { return !hits.empty(); }, 3.0f));
}
} // namespace
