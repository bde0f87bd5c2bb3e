#include "app/AutoplayRobot.h"

#include "engine/camera/Camera.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/bots/BotBase.h"
#include "game/bots/BotsHolder.h"
#include "game/bots/EnemySuitcase.h"
#include "game/combat/AttackableBodyPart.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/PlayerShoot.h"
#include "game/combat/RotateController.h"
#include "game/combat/ScopeController.h"
#include "game/progression/ChestItem.h"
#include "game/progression/ChestRoom.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelSetup.h"
#include "game/progression/MoneyHolder.h"
#include "game/toolkit/KorrinToolKit.h"
#include "game/ui/AdditionalScreenKeys.h"
#include "game/ui/framework/UiScreenManager.h"
#include "game/ui/menus/UpgradePropertyUI.h"
#include "game/ui/menus/UpgradesScreen.h"
#include "game/ui/screens/ChestScreen.h"
#include "game/ui/screens/InGameScreen.h"
#include "game/ui/widgets/CustomButton.h"
#include "game/ui/widgets/DragArea.h"
#include "sdk/AdOverlayPresenter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace App
{
namespace
{
constexpr float RadToDeg = 57.29577951308232f;
constexpr float FarAway = 1000.0f;
// Frames between taps on the same screen, so an animation can finish first.
constexpr int TapSpacing = 20;
// Frames a new screen is looked at before its button is tapped.
constexpr int ReadingFrames = 120;
// Frames between looks for the advertisement overlay while there is none.
constexpr int AdsSearchSpacing = 60;
// Frames a rewarded advertisement for more keys is waited for.
constexpr int KeysOfferPatience = 900;
// Head shots only where the head box is a fair target.
constexpr float HeadShotRange = 40.0f;
constexpr float SteadySpeed = 0.5f; // metres per second
// A burst stops when the crosshair has strayed this far off its target, in degrees.
constexpr float BurstStrayError = 0.6f;
// Lead on a runner beyond the zoom time: the frames of the release and the shot.
constexpr float LeadMargin = 0.05f;
// A zoom that has not found its target in this long is given up and redone.
constexpr int MaxScopeFrames = 240;
// The buttons that lead on from a screen, best first: the next level, no to
// an offer, a retry, the close of upgrades and chests, a resume.
constexpr std::array<std::string_view, 6> WayOnButtons{"NextButton",  "NoThanksButton", "RetryButton",
                                                       "CloseButton", "ContinueButton", "ResumeButton"};

float Wrap(float degrees)
{
    return Controls::RotateController::NormalizeAngle(degrees);
}

float Clamp(float value, glm::vec2 limits)
{
    return std::clamp(value, std::min(limits.x, limits.y), std::max(limits.x, limits.y));
}

float UpgradeWeight(WeaponProperty property)
{
    switch (property)
    {
    case WeaponProperty::Damage:
        return 3.0f;
    case WeaponProperty::Ammo:
    case WeaponProperty::ReloadSpeed:
        return 2.0f;
    default:
        return 1.0f;
    }
}

Engine::Button* FindButton(Engine::SceneObject& root, std::string_view name)
{
    Engine::Button* found = nullptr;
    root.VisitHierarchy(
        [&](const Engine::SceneObject& object)
        {
            if (found || !object.IsActiveInHierarchy())
                return false;
            if (object.GetName() == name)
                if (auto* button = object.GetComponent<Engine::Button>(); button && button->IsInteractable())
                    found = button;
            return !found;
        },
        false);
    return found;
}

bool IsAlive(const Bots::BotBase& bot)
{
    const Bots::BotHealth* health = bot.Health();
    return health && !health->IsDead() && bot.GetSceneObject().IsActiveInHierarchy();
}

bool HitsBot(const Engine::Collider& collider, const Bots::BotBase& bot)
{
    const Engine::SceneObject& object = collider.GetSceneObject();
    if (!object.GetTransform().IsChildOf(bot.GetTransform()))
        return false;
    return object.GetComponent<Entities::AttackableBodyPart>() || object.CompareTag("Body");
}
} // namespace

AutoplayRobot::AutoplayRobot(Engine::ScriptedPointer& pointer) : _pointer(pointer) {}

void AutoplayRobot::AimAt(glm::vec3 point)
{
    _manualAim = point;
}

void AutoplayRobot::StopAiming()
{
    _manualAim.reset();
}

bool AutoplayRobot::IsAimed(Engine::Engine& engine, float degrees) const
{
    View view;
    if (!_manualAim || !Look(engine, view))
        return false;
    const glm::vec3 toPoint = *_manualAim - view.camera->ViewportPointToRay({0.5f, 0.5f, 0.0f}).origin;
    const Angles desired = AnglesOf(view, toPoint);
    const Angles actual = CameraAngles(view);
    return std::fabs(Wrap(desired.yaw - actual.yaw)) <= degrees &&
           std::fabs(desired.pitch - actual.pitch) <= degrees;
}

bool AutoplayRobot::Look(Engine::Engine& engine, View& view) const
{
    view.game = Controls::GameControl::Instance.Get();
    if (!view.game)
        return false;
    Player::PlayerBase* player = view.game->player.Get();
    if (!player)
        return false;
    view.rotate = player->GetSceneObject().GetComponent<Controls::RotateController>();
    if (!view.rotate || !view.rotate->target)
        return false;
    view.pivot = &view.rotate->target->GetTransform();
    view.camera = Engine::Camera::Main(engine);
    view.screen = Engine::UiSystem::Of(engine).screenSize;
    return view.camera != nullptr;
}

void AutoplayRobot::Run(Engine::Engine& engine)
{
    ++_frame;
    _random = &engine.random;
    // One step of the script per frame: decide again only once it has played.
    if (!_pointer.Done())
        return;
    if (CloseAdvertisement(engine))
        return;

    View view;
    if (!Look(engine, view))
    {
        Release();
        return;
    }
    if (_level.Get() != view.game)
    {
        // A new level (or a retry): the view and its target start afresh,
        // and the first touch comes after a short seeded wait, so a retry is
        // not a replay of the attempt that lost.
        _level = view.game;
        _modelValid = false;
        _target.Reset();
        Release();
        _nextTapFrame = _frame + engine.random.Range(TapSpacing, 3 * TapSpacing);
        return;
    }
    if (_manualAim)
    {
        HoldAim(engine, view, *_manualAim);
        return;
    }
    if (OpenChests(engine) || TapScreenButton(engine))
        return;

    switch (view.game->State())
    {
    case GameState::Initial:
        TapPlayArea(engine);
        return;
    case GameState::InGame:
        Play(engine, view);
        return;
    default:
        Release();
        return;
    }
}

bool AutoplayRobot::TapScreenButton(Engine::Engine& engine)
{
    Module::Ui::UiScreenManager* screens = Module::Ui::UiScreenManager::Instance.Get();
    if (!screens)
        return false;
    for (auto it = screens->activeScreens.rbegin(); it != screens->activeScreens.rend(); ++it)
    {
        Module::Ui::AnimatedScreen* screen = it->Get();
        if (!screen || screen->ScreenKey() == UI::InGameScreen::Key ||
            !screen->GetSceneObject().IsActiveInHierarchy())
            continue;
        // On the upgrades screen the robot spends before it leaves.
        Engine::Button* upgrade = nullptr;
        if (auto* upgrades = dynamic_cast<UI::UpgradesScreen*>(screen))
            upgrade = ChooseUpgrade(engine, *upgrades);
        for (std::string_view name : WayOnButtons)
        {
            Engine::Button* button = upgrade ? upgrade : FindButton(screen->GetSceneObject(), name);
            auto* rect = button ? button->GetSceneObject().GetComponent<Engine::RectTransform>() : nullptr;
            if (!rect)
                continue;
            Release();
            if (!(_readScreen == Engine::Ref<Module::Ui::AnimatedScreen>(screen)))
            {
                _readScreen = screen;
                _nextTapFrame = std::max(_nextTapFrame, _frame + ReadingFrames);
            }
            if (_frame < _nextTapFrame)
                return true;
            const glm::vec2 at = rect->GetScreenRect().Center();
            // Only a tap that lands on the button itself: a screen still
            // flying in may have it under something else for a moment.
            if (LandsOn(engine, at, *button))
            {
                _pointer.Tap(at);
                _nextTapFrame = _frame + TapSpacing;
            }
            return true;
        }
    }
    return false;
}

bool AutoplayRobot::LandsOn(Engine::Engine& engine, glm::vec2 at, const Engine::Button& button) const
{
    const Engine::EventSystem* events = Engine::EventSystem::Current(engine);
    _hits.clear();
    if (events)
        events->RaycastAll(at, _hits);
    return !_hits.empty() && _hits.front().object &&
           _hits.front().object->GetTransform().IsChildOf(button.GetTransform());
}

bool AutoplayRobot::CloseAdvertisement(Engine::Engine& engine)
{
    if (!_ads && _frame >= _nextAdsSearchFrame)
    {
        _ads = engine.Scenes().FindObjectOfType<Sdk::AdOverlayPresenter>();
        _nextAdsSearchFrame = _frame + AdsSearchSpacing;
    }
    const Sdk::AdOverlayPresenter* ads = _ads.Get();
    if (!ads || !ads->IsOverlayShown())
    {
        _adSeen = false;
        return false;
    }
    Release();
    // A person looks at the advertisement for a moment before closing it.
    if (!_adSeen)
    {
        _adSeen = true;
        _nextTapFrame = std::max(_nextTapFrame, _frame + ReadingFrames);
    }
    if (_frame < _nextTapFrame)
        return true;
    const Engine::Button* close = ads->CloseButton();
    const auto* rect = close ? close->GetSceneObject().GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect)
        return true;
    const glm::vec2 at = rect->GetScreenRect().Center();
    if (LandsOn(engine, at, *close))
    {
        _pointer.Tap(at);
        _nextTapFrame = _frame + TapSpacing;
    }
    return true;
}

bool AutoplayRobot::OpenChests(Engine::Engine& engine)
{
    Controls::GameControl* game = Controls::GameControl::Instance.Get();
    Gameplay::ChestRoom* room = game ? game->ChestRoom() : nullptr;
    Module::Ui::UiScreenManager* screens = Module::Ui::UiScreenManager::Instance.Get();
    auto* screen =
        screens ? screens->GetActiveScreen<UI::ChestScreen>(StaticData::AdditionalScreenKeys::ChestsScreen)
                : nullptr;
    const Engine::Camera* camera = Engine::Camera::Main(engine);
    if (!room || !screen || !camera)
        return false;
    Release();
    if (!openChests)
        return true;
    if (_chestRoom.Get() != room)
    {
        // The camera flies over and the chests drop in first.
        _chestRoom = Engine::Ref<Engine::Object>(room);
        _keysOfferTaken = false;
        _nextTapFrame = std::max(_nextTapFrame, _frame + ReadingFrames);
    }
    if (_frame < _nextTapFrame)
        return true;
    if (game->KeysCollected() > 0)
        for (const Engine::Ref<Gameplay::ChestItem>& chest : room->chestItems)
            if (chest && !chest->Opened())
            {
                const auto* collider = chest->GetComponent<Engine::Collider>();
                const glm::vec3 centre =
                    collider ? collider->GetBounds().center : chest->GetTransform().GetPosition();
                const glm::vec3 at = camera->WorldToScreenPoint(centre);
                _pointer.Tap({at.x, at.y});
                _nextTapFrame = _frame + ReadingFrames / 2;
                return true;
            }
    // Rewards still on their way are watched to the end before leaving.
    if (room->RewardsPending() || screen->PendingMoney() > 0.0f)
        return true;
    Engine::Button* getKeys = screen->getKeysBtn.Get();
    const bool offered = getKeys && getKeys->GetSceneObject().IsActiveInHierarchy();
    // The advertisement plays over the room; its keys come when it ends (a
    // failed one leaves the offer up, and the room is left after a while).
    if (_keysOfferTaken && offered && _frame < _keysOfferFrame + KeysOfferPatience)
        return true;
    const auto& toolkit = Korrin::KorrinToolKit::Runtime::KorrinToolKit::Instance();
    if (!_keysOfferTaken && room->ChestAvailable() && toolkit.wasInitialized() && getKeys &&
        getKeys->GetSceneObject().IsActiveInHierarchy())
        if (const auto* rect = getKeys->GetSceneObject().GetComponent<Engine::RectTransform>())
        {
            _keysOfferTaken = true;
            _keysOfferFrame = _frame;
            _pointer.Tap(rect->GetScreenRect().Center());
            _nextTapFrame = _frame + ReadingFrames;
            return true;
        }
    return false;
}

Engine::Button* AutoplayRobot::ChooseUpgrade(Engine::Engine& engine, UI::UpgradesScreen& screen)
{
    const Controls::MoneyHolder* money = Controls::MoneyHolder::Instance.Get();
    if (!money)
        return nullptr;
    // The rule: the most useful property per coin among the rows it can pay
    // for now; damage counts most, then the magazine and the reload, then
    // the rest. A tie goes to a seeded draw.
    Engine::Button* best = nullptr;
    float bestScore = 0.0f;
    for (const Engine::Ref<UI::UpgradePropertyUI>& ref : screen.upgradeProperties)
    {
        const UI::UpgradePropertyUI* row = ref.Get();
        Engine::Button* buy = row ? row->upgradeBtn.Get() : nullptr;
        if (!buy || row->IsCompleted() || !row->GetSceneObject().IsActiveInHierarchy() ||
            !buy->GetSceneObject().IsActiveInHierarchy() || !money->EnoughMoney(row->Price()))
            continue;
        const float score = UpgradeWeight(row->property) / std::max(row->Price(), 1.0f);
        if (!best || score > bestScore || (score == bestScore && engine.random.Range(0, 2) == 0))
        {
            best = buy;
            bestScore = score;
        }
    }
    return best;
}

void AutoplayRobot::TapPlayArea(Engine::Engine& engine)
{
    Release();
    if (_frame < _nextTapFrame)
        return;
    if (const auto at = PlayAreaPoint(engine, {0.0f, 0.0f}))
    {
        _pointer.Tap(*at);
        _nextTapFrame = _frame + TapSpacing;
    }
}

void AutoplayRobot::HoldAim(Engine::Engine& engine, View& view, glm::vec3 point)
{
    const glm::vec3 origin = view.camera->ViewportPointToRay({0.5f, 0.5f, 0.0f}).origin;
    const Angles desired = AnglesOf(view, point - origin);
    if (_grip == Grip::None)
    {
        const Angles actual = CameraAngles(view);
        if (const auto at =
                PlayAreaPoint(engine, {Wrap(desired.yaw - actual.yaw), desired.pitch - actual.pitch}))
            Press(*at, Grip::PlayArea);
        return;
    }
    if (!Steer(engine, view, desired))
        Release();
}

void AutoplayRobot::Play(Engine::Engine& engine, View& view)
{
    Player::PlayerBase* player = view.game->player.Get();
    Player::PlayerShoot* shoot = player->Shoot();
    Controls::ScopeController* scope = Controls::ScopeController::Instance.Get();
    const Controls::LevelSetup* level = Controls::LevelSetup::Instance.Get();
    if (!shoot || !scope)
        return;
    const bool burst = level && level->playerWeapon == WeaponCategory::Riffle;

    Bots::BotBase* target = ChooseTarget(view);
    if (!target)
    {
        Release();
        return;
    }
    // A runner is met where it will be once the zoom has focused: the zoom
    // turns the view too slowly to follow it, so the robot waits for it there.
    if (_frame < _reactFrame)
    {
        Release();
        return;
    }
    glm::vec3 point = AimPoint(*target, view);
    const bool moving = _targetSpeed >= SteadySpeed;
    if (_grip == Grip::Scope && moving)
        point = _heldAim;
    else if (moving)
        point += _targetVelocity *
                 (scope->SwitchScopeDuration() + Controls::ScopeController::FocusCheckMargin + LeadMargin);
    const glm::vec3 origin = view.camera->ViewportPointToRay({0.5f, 0.5f, 0.0f}).origin;
    Angles desired = AnglesOf(view, point - origin);
    if (_grip == Grip::Scope)
    {
        desired.yaw += _slip.yaw;
        desired.pitch += _slip.pitch;
    }
    const Angles actual = CameraAngles(view);
    const float error =
        std::max(std::fabs(Wrap(desired.yaw - actual.yaw)), std::fabs(desired.pitch - actual.pitch));
    // The eased view trails a runner it follows; the zoom snaps it onto the
    // lead point anyway, so a runner is zoomed on from a little further off.
    const float zoomInError = moving ? 2.0f * ZoomInError : ZoomInError;

    switch (_grip)
    {
    case Grip::Scope:
    {
        const int held = _frame - _gripFrame;
        if ((held > 2 && !scope->ScopeOn()) || scope->ForceScopeOff())
        {
            // The scope closed under the finger (the burst ended, the magazine
            // ran dry): lift it, the release does nothing now.
            Release();
            return;
        }
        Steer(engine, view, desired);
        // The rifle fires on its own while focused: hold on the target, and
        // let go once it is down or out of the crosshair, to aim afresh
        // without spraying on the way.
        if (burst)
        {
            if (target != _scopedTarget.Get() || (scope->FocusOn() && error > BurstStrayError))
                Release();
            return;
        }
        // A person lets go once the crosshair rests where they believe the
        // target is; the robot checks that it really is.
        bool onTarget = CentreRayHits(view, *target);
        if (_human.aimError > 0.0f)
        {
            // Where the person sees the target now (a runner walks into the
            // held crosshair), off by their aim error.
            Angles seen = AnglesOf(view, AimPoint(*target, view) - origin);
            seen.yaw += _slip.yaw;
            seen.pitch += _slip.pitch;
            onTarget =
                std::max(std::fabs(Wrap(seen.yaw - actual.yaw)), std::fabs(seen.pitch - actual.pitch)) < 0.1f;
        }
        if (scope->FocusOn() && onTarget && (moving || error < 0.5f))
        {
            Release();
            _nextShotFrame = _frame + 10;
            return;
        }
        if (held > MaxScopeFrames)
            Release();
        return;
    }
    case Grip::PlayArea:
    {
        const bool steered = Steer(engine, view, desired);
        const bool settled = std::fabs(Wrap(_model.yaw - desired.yaw)) < 0.05f &&
                             std::fabs(_model.pitch - desired.pitch) < 0.05f && error < zoomInError;
        // The scope control hides while the finger drags, so only the scope
        // and the magazine say whether zooming in is possible.
        if (!steered || (settled && !scope->ScopeOn() && shoot->CanShoot() && _frame >= _nextShotFrame))
            Release();
        return;
    }
    case Grip::None:
        break;
    }

    // Zoom in only on a target in sight: a zoom, once focused, can only end
    // in a shot.
    if (error < zoomInError && ScopeControlReady(engine) && _frame >= _nextShotFrame &&
        CanSee(view, *target, point))
    {
        if (const auto at = ScopeControlPoint(engine))
        {
            Press(*at, Grip::Scope);
            if (_human.aimError > 0.0f)
                _slip = {_random->Range(-_human.aimError, _human.aimError),
                         _random->Range(-_human.aimError, _human.aimError)};
            _heldAim = point;
            _scopedTarget = target;
        }
        return;
    }
    if (error >= ZoomInError * 0.5f || !_modelValid)
        if (const auto at =
                PlayAreaPoint(engine, {Wrap(desired.yaw - actual.yaw), desired.pitch - actual.pitch}))
        {
            // A fresh grip: take the view's target from the view once it has
            // come to rest, else the robot's own record of it still holds.
            const Angles pivot = PivotAngles(view);
            const bool resting = std::fabs(Wrap(pivot.yaw - _lastPivot.yaw)) < 0.01f &&
                                 std::fabs(pivot.pitch - _lastPivot.pitch) < 0.01f;
            if (!_modelValid || resting)
                _model = pivot;
            _modelValid = true;
            Press(*at, Grip::PlayArea);
        }
    _lastPivot = PivotAngles(view);
}

Bots::BotBase* AutoplayRobot::ChooseTarget(const View& view)
{
    const Bots::BotsHolder* holder = Bots::BotsHolder::Instance.Get();
    if (!holder)
        return nullptr;
    const Angles aim = CameraAngles(view);
    const glm::vec3 origin = view.camera->ViewportPointToRay({0.5f, 0.5f, 0.0f}).origin;

    Bots::BotBase* current = _target.Get();
    if (current && !IsAlive(*current))
        current = nullptr;

    Bots::BotBase* best = nullptr;
    float bestScore = 0.0f;
    for (const auto& ref : holder->Bots())
    {
        Bots::BotBase* bot = ref.Get();
        if (!bot || bot->type == BotType::Citizen || !IsAlive(*bot))
            continue;
        const glm::vec3 point = AimPoint(*bot, view);
        const Angles to = AnglesOf(view, point - origin);
        float score = std::fabs(Wrap(to.yaw - aim.yaw)) + std::fabs(to.pitch - aim.pitch);
        // Out of the aiming window: a last resort.
        const glm::vec2 h = view.rotate->horizontalLimits;
        const glm::vec2 v = view.rotate->verticalLimits;
        if (std::fabs(Clamp(to.yaw, h) - to.yaw) > 0.5f || std::fabs(Clamp(to.pitch, v) - to.pitch) > 0.5f)
            score += 1000.0f;
        if (!CanSee(view, *bot, point))
            score += 200.0f;
        // A carrier on the run is lost for good if it gets away.
        if (bot->type == BotType::Suitcase)
            score -= 500.0f;
        // A bot with a run ahead of it heads for cover once alerted: while it
        // still stands, it goes before the ones that stay put.
        if (const Entities::BotMove* move = bot->Move(); move && move->path && !move->WasStarted())
            score -= 30.0f;
        // Stay on the target being aimed at unless another is much better.
        if (bot == current)
            score -= 5.0f;
        if (!best || score < bestScore)
        {
            best = bot;
            bestScore = score;
        }
    }
    if (best != _target.Get())
    {
        _target = best;
        _targetSpeed = 0.0f;
        _targetVelocity = glm::vec3(0.0f);
        _jitter = {_random->Range(-0.4f, 0.4f), _random->Range(-0.4f, 0.4f)};
        if (_human.reactionMax > 0.0f)
            _reactFrame =
                _frame + static_cast<int>(_random->Range(_human.reactionMin, _human.reactionMax) * 60.0f);
        _lastTargetPosition = best ? best->GetTransform().GetPosition() : glm::vec3(0.0f);
    }
    else if (best)
    {
        const glm::vec3 position = best->GetTransform().GetPosition();
        const float dt = best->GetTime().unscaledDeltaTime;
        const glm::vec3 velocity = dt > 0.0f ? (position - _lastTargetPosition) / dt : glm::vec3(0.0f);
        _targetVelocity = 0.8f * _targetVelocity + 0.2f * velocity;
        _targetSpeed = glm::length(_targetVelocity);
        _lastTargetPosition = position;
    }
    return best;
}

glm::vec3 AutoplayRobot::AimPoint(Bots::BotBase& bot, const View& view) const
{
    const glm::vec3 origin = view.camera->GetTransform().GetPosition();
    const bool steady = &bot != _target.Get() || _targetSpeed < SteadySpeed;
    std::optional<Engine::Bounds> head;
    std::optional<Engine::Bounds> body;
    _parts.clear();
    bot.GetSceneObject().GetComponentsInChildren(_parts);
    for (const Entities::AttackableBodyPart* part : _parts)
    {
        const Engine::Collider* collider = part->Collider();
        if (!collider || !collider->IsEnabled())
            continue;
        if (part->part == BodyPart::Head && !head)
            head = collider->GetBounds();
        else if (part->part != BodyPart::Head && !body)
            body = collider->GetBounds();
    }
    const glm::vec3 fallback = body              ? body->center
                               : head            ? head->center
                               : bot.centerPoint ? bot.centerPoint->GetTransform().GetPosition()
                                                 : bot.GetTransform().GetPosition();

    // The head when it is a fair shot, else the middle of the body, else any
    // part of either that shows past the cover.
    std::array<glm::vec3, 18> points{};
    std::size_t count = 0;
    // Each target is aimed at a little off the middle of its zone, by a
    // seeded amount, so that a retry does not replay the attempt that lost.
    const auto offMiddle = [this](const Engine::Bounds& zone)
    {
        return zone.center +
               glm::vec3(_jitter.x * zone.extents.x, _jitter.y * zone.extents.y, _jitter.x * zone.extents.z);
    };
    if (head && steady && glm::length(head->center - origin) < HeadShotRange)
        points[count++] = offMiddle(*head);
    if (body)
        points[count++] = offMiddle(*body);
    for (const auto& zone : {body, head})
    {
        if (!zone)
            continue;
        points[count++] = zone->center;
        static constexpr std::array<glm::vec2, 4> Offsets{glm::vec2{0.0f, 0.6f}, glm::vec2{0.0f, -0.6f},
                                                          glm::vec2{0.6f, 0.0f}, glm::vec2{-0.6f, 0.0f}};
        for (glm::vec2 o : Offsets)
            points[count++] =
                zone->center + glm::vec3(o.x * zone->extents.x, o.y * zone->extents.y, o.x * zone->extents.z);
    }
    for (std::size_t i = 0; i < count; ++i)
        if (CanSee(view, bot, points[i]))
            return points[i];
    return fallback;
}

bool AutoplayRobot::CentreRayHits(const View& view, const Bots::BotBase& bot) const
{
    const Engine::Ray ray = view.camera->ViewportPointToRay({0.5f, 0.5f, 0.0f});
    const Player::PlayerShoot* shoot = view.game->player->Shoot();
    const Engine::LayerMask mask(static_cast<std::uint32_t>(shoot ? shoot->shootMask : -1));
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(ray.origin, ray.direction, FarAway, mask, hit) || !hit.collider)
        return false;
    return HitsBot(*hit.collider, bot);
}

bool AutoplayRobot::CanSee(const View& view, const Bots::BotBase& bot, glm::vec3 point) const
{
    // From where the shot starts: the near plane, in front of the player's own body.
    const glm::vec3 origin = view.camera->ViewportPointToRay({0.5f, 0.5f, 0.0f}).origin;
    const glm::vec3 toPoint = point - origin;
    const float distance = glm::length(toPoint);
    if (distance <= 0.0f)
        return false;
    const Player::PlayerShoot* shoot = view.game->player->Shoot();
    const Engine::LayerMask mask(static_cast<std::uint32_t>(shoot ? shoot->shootMask : -1));
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(origin, toPoint / distance, distance + 1.0f, mask, hit) || !hit.collider)
        return false;
    return HitsBot(*hit.collider, bot);
}

bool AutoplayRobot::ScopeControlReady(Engine::Engine& engine) const
{
    const Controls::ScopeController* scope = Controls::ScopeController::Instance.Get();
    const Controls::GameControl* game = Controls::GameControl::Instance.Get();
    const Player::PlayerShoot* shoot = game && game->player ? game->player->Shoot() : nullptr;
    if (!scope || scope->ScopeOn() || !shoot || !shoot->CanShoot())
        return false;
    return ScopeControlPoint(engine).has_value();
}

std::optional<glm::vec2> AutoplayRobot::ScopeControlPoint(Engine::Engine& engine) const
{
    Module::Ui::UiScreenManager* screens = Module::Ui::UiScreenManager::Instance.Get();
    auto* hud = screens ? screens->GetActiveScreen<UI::InGameScreen>(UI::InGameScreen::Key) : nullptr;
    UI::CustomButton* control = hud ? hud->scopeBtn.Get() : nullptr;
    if (!control || !control->GetSceneObject().IsActiveInHierarchy())
        return std::nullopt;
    auto* rect = control->GetSceneObject().GetComponent<Engine::RectTransform>();
    const Engine::EventSystem* events = Engine::EventSystem::Current(engine);
    if (!rect || !events)
        return std::nullopt;
    const glm::vec2 at = rect->GetScreenRect().Center();
    _hits.clear();
    events->RaycastAll(at, _hits);
    if (_hits.empty() || !_hits.front().object ||
        !_hits.front().object->GetTransform().IsChildOf(control->GetTransform()))
        return std::nullopt;
    return at;
}

std::optional<glm::vec2> AutoplayRobot::PlayAreaPoint(Engine::Engine& engine, glm::vec2 turn) const
{
    Module::Ui::UiScreenManager* screens = Module::Ui::UiScreenManager::Instance.Get();
    auto* hud = screens ? screens->GetActiveScreen<UI::InGameScreen>(UI::InGameScreen::Key) : nullptr;
    UI::CustomButton* area = hud ? hud->screenBtn.Get() : nullptr;
    const Engine::EventSystem* events = Engine::EventSystem::Current(engine);
    if (!area || !events)
        return std::nullopt;
    const glm::vec2 screen = Engine::UiSystem::Of(engine).screenSize;
    // Start on the far side from where the finger has to go, for the longest
    // drag; else the middle of the screen, or a little off it when a widget
    // sits there.
    glm::vec2 away{0.0f};
    if (glm::length(turn) > 0.0f)
    {
        // Turning right (yaw up) drags right; turning down (pitch up) drags down.
        const glm::vec2 drag = glm::normalize(glm::vec2(turn.x, -turn.y));
        away = 0.5f - 0.3f * drag;
    }
    const std::array<glm::vec2, 6> candidates{away,
                                              glm::vec2{0.5f, 0.5f},
                                              glm::vec2{0.4f, 0.55f},
                                              glm::vec2{0.6f, 0.45f},
                                              glm::vec2{0.5f, 0.65f},
                                              glm::vec2{0.5f, 0.35f}};
    for (glm::vec2 share : candidates)
    {
        if (share == glm::vec2(0.0f))
            continue;
        const glm::vec2 at = share * screen;
        _hits.clear();
        events->RaycastAll(at, _hits);
        if (!_hits.empty() && _hits.front().object &&
            _hits.front().object->GetTransform().IsChildOf(area->GetTransform()))
            return at;
    }
    return std::nullopt;
}

bool AutoplayRobot::FingerMayGo(Engine::Engine& engine, glm::vec2 at) const
{
    const glm::vec2 screen = Engine::UiSystem::Of(engine).screenSize;
    const float margin = 0.05f * std::min(screen.x, screen.y);
    if (at.x < margin || at.y < margin || at.x > screen.x - margin || at.y > screen.y - margin)
        return false;
    // The edge areas turn the view on their own while a finger rests on them.
    const Engine::EventSystem* events = Engine::EventSystem::Current(engine);
    if (!events)
        return true;
    _hits.clear();
    events->RaycastAll(at, _hits);
    for (const auto& hit : _hits)
        if (hit.object && hit.object->GetComponentInParent<UI::DragArea>())
            return false;
    return true;
}

bool AutoplayRobot::Steer(Engine::Engine& engine, const View& view, Angles desired)
{
    const float perPixel = DegreesPerPixel(engine, view);
    if (perPixel <= 0.0f)
        return true; // paused: nothing turns, nothing to do

    // Without inertia the view follows the finger exactly, so it is its own
    // record; with inertia it trails the robot's record of its target.
    if (!view.rotate->InertiaOn() || !_modelValid)
    {
        _model = PivotAngles(view);
        _modelValid = true;
    }
    desired.yaw = Clamp(Wrap(desired.yaw), view.rotate->horizontalLimits);
    desired.pitch = Clamp(desired.pitch, view.rotate->verticalLimits);
    if (!view.rotate->InertiaOn())
    {
        // Zoomed: steer by what the camera shows, which is what is shot at.
        const Angles actual = CameraAngles(view);
        desired.yaw = _model.yaw + Wrap(desired.yaw - actual.yaw);
        desired.pitch = _model.pitch + (desired.pitch - actual.pitch);
    }

    glm::vec2 step{Wrap(desired.yaw - _model.yaw) / perPixel, -(desired.pitch - _model.pitch) / perPixel};
    step.x = std::clamp(step.x, -MaxStep, MaxStep);
    step.y = std::clamp(step.y, -MaxStep, MaxStep);
    if (std::fabs(step.x) < 0.01f && std::fabs(step.y) < 0.01f)
    {
        _pointer.Hold(1);
        return true;
    }
    const glm::vec2 next = _finger + step;
    if (!FingerMayGo(engine, next))
    {
        _pointer.Hold(1);
        return false;
    }
    _pointer.DragTo(next, 1);
    _finger = next;
    _model.yaw = Clamp(Wrap(_model.yaw + step.x * perPixel), view.rotate->horizontalLimits);
    _model.pitch = Clamp(_model.pitch - step.y * perPixel, view.rotate->verticalLimits);
    return true;
}

AutoplayRobot::Angles AutoplayRobot::AnglesOf(const View& view, glm::vec3 worldDirection) const
{
    const float length = glm::length(worldDirection);
    if (length <= 0.0f)
        return {};
    glm::vec3 local = worldDirection / length;
    if (const Engine::Transform* parent = view.pivot->GetParent())
        local = glm::inverse(parent->GetRotation()) * local;
    return {std::atan2(local.x, local.z) * RadToDeg, std::asin(std::clamp(-local.y, -1.0f, 1.0f)) * RadToDeg};
}

AutoplayRobot::Angles AutoplayRobot::PivotAngles(const View& view) const
{
    return AnglesOf(view, view.pivot->Forward());
}

AutoplayRobot::Angles AutoplayRobot::CameraAngles(const View& view) const
{
    return AnglesOf(view, view.camera->ViewportPointToRay({0.5f, 0.5f, 0.0f}).direction);
}

float AutoplayRobot::DegreesPerPixel(const Engine::Engine& engine, const View& view) const
{
    // A paused view turns nothing; otherwise a pixel turns the same at any frame time.
    if (engine.time.timeScale <= 0.0f)
        return 0.0f;
    return view.rotate->DegreesPerPixel(view.screen.y);
}

void AutoplayRobot::Press(glm::vec2 at, Grip grip)
{
    Release();
    _pointer.Press(at);
    _finger = at;
    _grip = grip;
    _gripFrame = _frame;
}

void AutoplayRobot::Release()
{
    if (_grip == Grip::None)
        return;
    _pointer.Release();
    _grip = Grip::None;
}
} // namespace App
