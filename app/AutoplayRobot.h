#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace Engine
{
class ScriptedPointer;
class Button;
class Camera;
class SceneObject;
class Transform;
class Random;
class Button;
} // namespace Engine

namespace Bots
{
class BotBase;
}

namespace Sdk
{
class AdOverlayPresenter;
}

namespace Module::Ui
{
class AnimatedScreen;
}

namespace UI
{
class UpgradesScreen;
}

namespace Entities
{
class AttackableBodyPart;
}

namespace Controls
{
class GameControl;
class RotateController;
} // namespace Controls

namespace App
{
// The robot player of --autoplay and of scenario tests. It plays the way a
// person does, with one finger: it taps to start, drags to turn the view,
// holds the scope control, keeps correcting while zoomed and lets go when the
// centre of the view is on a target; between levels it taps the visible
// screen's way on. It reads the scene to decide (bots, camera, HUD, screens)
// but moves nothing itself: every action goes through the scripted pointer,
// one step per frame. It runs in the Input phase, before the Input system.
class AutoplayRobot final : public Engine::EngineSystem
{
public:
    explicit AutoplayRobot(Engine::ScriptedPointer& pointer);

    void Run(Engine::Engine& engine) override;

    // Turns the view towards `point` and keeps it there instead of playing:
    // no scope, no shots, no screen taps. For tests that need the crosshair
    // on something.
    void AimAt(glm::vec3 point);
    // Back to playing.
    void StopAiming();
    // The centre of the view is within `degrees` of the point given to AimAt.
    bool IsAimed(Engine::Engine& engine, float degrees = 0.25f) const;

    // Off: the robot leaves the chest room to the player (it neither opens
    // chests nor closes the room).
    bool openChests = true;

    // A person's imperfection, off by default: a reaction time before each
    // new target is aimed at (seconds, drawn between the two ends) and an
    // aim error (degrees, drawn per shot on each axis within ±aimError) that
    // the robot does not notice, so it fires where it believes the target is.
    struct Imperfection
    {
        float reactionMin = 0.0f;
        float reactionMax = 0.0f;
        float aimError = 0.0f;
        bool IsOn() const { return reactionMax > 0.0f || aimError > 0.0f; }
    };
    void SetImperfection(Imperfection imperfection) { _human = imperfection; }

    // The aim error, in degrees, below which the robot zooms in.
    static constexpr float ZoomInError = 0.3f;
    // Largest finger step per frame, in pixels; the aim input drops larger ones.
    static constexpr float MaxStep = 40.0f;

private:
    enum class Grip
    {
        None,
        PlayArea, // finger down on the free drag area
        Scope,    // finger down on the scope control
    };

    // Yaw and pitch in degrees, in the frame of the view pivot's parent.
    struct Angles
    {
        float yaw = 0.0f;
        float pitch = 0.0f;
    };

    // What the robot looks at this frame, found afresh every frame.
    struct View
    {
        Controls::GameControl* game = nullptr;
        Controls::RotateController* rotate = nullptr;
        Engine::Camera* camera = nullptr;
        Engine::Transform* pivot = nullptr;
        glm::vec2 screen{0.0f};
    };

    bool Look(Engine::Engine& engine, View& view) const;
    void Play(Engine::Engine& engine, View& view);
    void HoldAim(Engine::Engine& engine, View& view, glm::vec3 point);
    bool TapScreenButton(Engine::Engine& engine);
    // A full-screen advertisement is closed by its close control, as a
    // person closes it; true while one is up.
    bool CloseAdvertisement(Engine::Engine& engine);
    // A tap at `at` would reach `button` (nothing lies over it there).
    bool LandsOn(Engine::Engine& engine, glm::vec2 at, const Engine::Button& button) const;
    // In the chest room: taps each closed chest while keys last, takes the
    // keys offer once per room, and waits for the rewards before the close.
    bool OpenChests(Engine::Engine& engine);
    // The buy button of the upgrade worth most for its price that the
    // player can pay, or null.
    Engine::Button* ChooseUpgrade(Engine::Engine& engine, UI::UpgradesScreen& screen);
    void TapPlayArea(Engine::Engine& engine);

    Bots::BotBase* ChooseTarget(const View& view);
    glm::vec3 AimPoint(Bots::BotBase& bot, const View& view) const;
    bool CentreRayHits(const View& view, const Bots::BotBase& bot) const;
    bool CanSee(const View& view, const Bots::BotBase& bot, glm::vec3 point) const;
    bool ScopeControlReady(Engine::Engine& engine) const;

    // Drags one step towards `desired`; false when the finger has to be
    // lifted because it ran out of room.
    bool Steer(Engine::Engine& engine, const View& view, Angles desired);
    Angles AnglesOf(const View& view, glm::vec3 worldDirection) const;
    Angles PivotAngles(const View& view) const;
    Angles CameraAngles(const View& view) const;
    float DegreesPerPixel(const Engine::Engine& engine, const View& view) const;
    bool FingerMayGo(Engine::Engine& engine, glm::vec2 at) const;
    // A point of the free drag area to put the finger on; `turn` (yaw, pitch
    // in degrees) is where the view has to go, so the drag has room.
    std::optional<glm::vec2> PlayAreaPoint(Engine::Engine& engine, glm::vec2 turn) const;
    std::optional<glm::vec2> ScopeControlPoint(Engine::Engine& engine) const;

    void Press(glm::vec2 at, Grip grip);
    void Release();

    Engine::ScriptedPointer& _pointer;
    Grip _grip = Grip::None;
    glm::vec2 _finger{0.0f};
    int _frame = 0;
    int _gripFrame = 0;                     // frame the current grip began
    int _nextTapFrame = 0;                  // taps on screens and the play area are spaced out
    Engine::Ref<Engine::Object> _chestRoom; // the room last seen
    bool _keysOfferTaken = false;           // in that room
    int _keysOfferFrame = 0;
    int _nextShotFrame = 0;
    // The screen last seen on top: a new one is read for a moment before its
    // button is tapped, as a person would (and a screenshot can catch it).
    Engine::Ref<Module::Ui::AnimatedScreen> _readScreen;
    // What draws the advertisements; looked for now and then, since it is
    // made once per program (and never in headless runs).
    Engine::Ref<Sdk::AdOverlayPresenter> _ads;
    int _nextAdsSearchFrame = 0;
    bool _adSeen = false;

    // The view's target orientation as the robot's own drags have set it:
    // the view eases after it, so steering by the view itself would overshoot.
    Angles _model;
    bool _modelValid = false;
    Angles _lastPivot;

    Engine::Ref<Controls::GameControl> _level;
    Engine::Ref<Bots::BotBase> _target;
    Engine::Ref<Bots::BotBase> _scopedTarget; // the target of the zoom under the finger
    glm::vec3 _lastTargetPosition{0.0f};
    glm::vec3 _targetVelocity{0.0f};
    glm::vec2 _jitter{0.0f}; // where on its zones the target is aimed at, in half extents
    Engine::Random* _random = nullptr;
    float _targetSpeed = 0.0f;
    // Where the view waits for a runner while zoomed.
    glm::vec3 _heldAim{0.0f};
    std::optional<glm::vec3> _manualAim;
    Imperfection _human;
    int _reactFrame = 0; // a new target is not aimed at before this frame
    Angles _slip;        // this shot's aim error

    // Scratch lists kept between frames, so deciding allocates nothing.
    mutable std::vector<Engine::UiRaycastResult> _hits;
    mutable std::vector<Entities::AttackableBodyPart*> _parts;
};
} // namespace App
