/*
 * Boots the game's content in an engine that the test steps by hand, and plays it through a
 * scripted pointer. Level choice, start level and robot flag must be set before the boot, which
 * reads them once; the gestures and queries come after it. Game time passes only when a helper
 * steps the engine, so each gesture decides how many frames its press and release last. The
 * gestures share the finger's position and its down flag. Shooting a bot builds on one aimed shot,
 * which in turn builds on measuring the camera's error and dragging it away.
 */
#include "tests/scenario/ContentGame.h"

#include "app/AutoplayRobot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/bots/BotBase.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotsHolder.h"
#include "game/combat/CameraController.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/PlayerShoot.h"
#include "game/combat/RotateController.h"
#include "game/combat/ScopeController.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelHandler.h"
#include "game/progression/MoneyHolder.h"
#include "game/ui/framework/AnimatedScreen.h"
#include "game/ui/framework/UiScreenManager.h"
#include "game/ui/widgets/CustomButton.h"
#include "game/ui/widgets/DragAreaHolder.h"
#include "sdk/Haptics.h"
#include "sdk/Reachability.h"
#include "tests/support/UiReset.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace Scenario
{
namespace
{
// A file that cannot be opened gives a null value and a malformed one a discarded value. Neither
// is an object, so callers can cover both with one is_object check, and no parse error is thrown.
nlohmann::json ReadJson(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in)
        return {};
    return nlohmann::json::parse(in, nullptr, false);
}

// Counts the bot instances anywhere in a level document by their template.
void CountBots(const nlohmann::json& node, LevelBots& bots)
{
    if (node.is_object())
    {
        if (auto it = node.find("template"); it != node.end() && it->is_string())
        {
            const std::string name = it->get<std::string>();
            // Position 0 makes this a prefix test, so templates from other folders are not
            // counted.
            if (name.find("templates/bots/") == 0)
            {
                // The first matching word decides: a name holding both "Suitcase" and "Boss"
                // counts as a carrier. Whatever matches none of the three is an enemy.
                if (name.find("Citizen") != std::string::npos)
                    ++bots.citizens;
                else if (name.find("Suitcase") != std::string::npos)
                    ++bots.carriers;
                else if (name.find("Boss") != std::string::npos)
                    ++bots.bosses;
                else
                    ++bots.enemies;
            }
        }
        // Bots can be nested at any depth, so every value is searched, except what lies under
        // "overrides": a template named there is not counted as a further bot.
        for (const auto& [key, value] : node.items())
            if (key != "overrides")
                CountBots(value, bots);
    }
    else if (node.is_array())
    {
        for (const auto& value : node)
            CountBots(value, bots);
    }
}
} // namespace

ContentCopy::ContentCopy()
{
    // mkdtemp writes the final name over the X characters, which is why the pattern is a mutable
    // string. If it fails, the root stays empty.
    std::string pattern = (std::filesystem::temp_directory_path() / "longshot-scenario-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        _root = pattern;
    _dir = _root / "content";
    std::error_code ec;
    // The error code overload reports a failed copy as a test failure instead of throwing out of
    // the constructor.
    std::filesystem::copy(LONGSHOT_CONTENT_DIR, _dir, std::filesystem::copy_options::recursive, ec);
    EXPECT_FALSE(ec) << "copying the content: " << ec.message();
}

ContentCopy::~ContentCopy()
{
    std::error_code ec;
    // An empty root means no directory was made, so there is nothing to delete. The error code
    // keeps the destructor from throwing.
    if (!_root.empty())
        std::filesystem::remove_all(_root, ec);
}

void ContentCopy::UseOnlyLevel(const std::string& name, const std::string& json)
{
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before anything reads it.
    std::ofstream(_dir / "levels" / (name + ".json")) << json;
    nlohmann::json list = ReadJson(_dir / "levels" / "LevelsData.json");
    // Only the level array is replaced; the other fields of the list are read and written back as
    // they were.
    list["fields"]["levels"] = nlohmann::json::array({"levels/" + name + ".json"});
    std::ofstream(_dir / "levels" / "LevelsData.json") << list.dump(2);
}
} // namespace Scenario

// Types are registered before any content can be loaded. The process-wide state is reset here as
// well as in the destructor, so a test does not depend on what ran before it in the same process.
ContentGame::ContentGame() : contentDir(LONGSHOT_CONTENT_DIR)
{
    Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
    RegisterGameTypes(Engine::TypeRegistry::Global());
    ResetProcessState();
    Engine::Storage::OpenInMemory();
    // Offline: the startup scene leaves the toolkit uninitialised, as on a
    // device without a network, so no ad or analytics call joins the flow.
    Sdk::Reachability::SetOffline(true);
}

ContentGame::~ContentGame()
{
    // Scene objects are destroyed while the engine still exists, so their teardown can still reach
    // its systems. The singletons and the storage are reset only after that, when no object is
    // left to use them.
    if (_engine)
        _engine->Scenes().DestroyAll();
    _engine.reset();
    ResetProcessState();
    Sdk::Reachability::SetOffline(false);
    Engine::Storage::Reset();
}

void ContentGame::ResetProcessState()
{
    Testing::ResetUi();
    UI::DragAreaHolder::ResetInstance();
    Controls::ScopeController::ResetEvents();
    Controls::ScopeController::ResetInstance();
    Controls::CameraController::ResetInstance();
    Engine::Physics::ResetSettings();
    Sdk::Haptics::ResetForTests();
}

// Reads the level list and each level file afresh from contentDir, so after a switch to a copied
// content folder it describes the copy. A list without the expected fields gives an empty result.
std::vector<Scenario::LevelBots> ContentGame::Levels() const
{
    std::vector<Scenario::LevelBots> levels;
    const nlohmann::json list = Scenario::ReadJson(contentDir / "levels" / "LevelsData.json");
    if (!list.is_object() || !list.contains("fields") || !list["fields"].contains("levels"))
        return levels;
    int index = 0;
    for (const auto& entry : list["fields"]["levels"])
    {
        Scenario::LevelBots bots;
        bots.path = entry.is_string() ? entry.get<std::string>() : std::string();
        // The index advances for each entry, even one whose file cannot be read, so it stays equal
        // to the place in the list that a start level refers to.
        bots.index = index++;
        const nlohmann::json level = Scenario::ReadJson(contentDir / bots.path);
        Scenario::CountBots(level, bots);
        // The weapon keeps its default unless a LevelSetup component names one.
        if (level.is_object() && level.contains("components"))
            for (const auto& component : level["components"])
                if (component.value("type", "") == "LevelSetup" && component.contains("fields"))
                    bots.weapon = component["fields"].value("playerWeapon", bots.weapon);
        levels.push_back(bots);
    }
    return levels;
}

// Picks the fitting level with the lowest rank; on a tie the earlier one stays, because only a
// strictly lower rank replaces it. Without a fit, the fallback becomes the sole level of a private
// content copy and its index is 0. Call it before the boot, since contentDir may change here.
int ContentGame::ChooseLevel(const std::function<bool(const Scenario::LevelBots&)>& fits,
                             const std::function<int(const Scenario::LevelBots&)>& rank,
                             const std::string& fallbackName, const std::string& fallbackJson)
{
    const Scenario::LevelBots* best = nullptr;
    // Held in a local because best points into it; the vector must live until the index has been
    // read.
    const std::vector<Scenario::LevelBots> levels = Levels();
    for (const Scenario::LevelBots& level : levels)
        if (fits(level) && (!best || rank(level) < rank(*best)))
            best = &level;
    // Which level a scenario played goes into the test report, for when a
    // level edit breaks it.
    if (best)
    {
        RecordProperty("level", best->path);
        return best->index;
    }
    RecordProperty("level", "levels/" + fallbackName + ".json");
    // Kept in a member because its destructor deletes the folder, which the booted game still
    // reads from.
    _copy = std::make_unique<Scenario::ContentCopy>();
    _copy->UseOnlyLevel(fallbackName, fallbackJson);
    contentDir = _copy->Dir();
    return 0;
}

// Writes the save entries the game starts from, so it has to run before the boot.
void ContentGame::StartAt(int templateIndex, int levelNumber)
{
    Engine::SaveStore& saves = Engine::Storage::Saves();
    saves.Save("LevelDataIndex", templateIndex);
    saves.Save("LevelTextIndex", levelNumber);
}

void ContentGame::Boot()
{
    _engine = std::make_unique<Engine::Engine>(7u);
    Engine::Engine& engine = *_engine;
    // As the program sets it up: the robot decides before the input polls.
    if (robotPlays)
        robot = &engine.AddSystem<App::AutoplayRobot>(Engine::FramePhase::Input, pointer);
    // The input reads the test's pointer, so a scripted press or drag takes effect in the next
    // engine step, not at the call.
    _input = &engine.AddSystem<Engine::Input>(Engine::FramePhase::Input);
    _input->SetSource(&pointer);
    Engine::UiSystem::Of(engine).screenSize = ScreenSize;
    Engine::CameraSystem::Of(engine).SetTargetSize(static_cast<int>(ScreenSize.x),
                                                   static_cast<int>(ScreenSize.y));
    Engine::PhysicsWorld::Of(engine);
    Engine::RenderWorld::Of(engine);
    engine.AddSystem<Engine::AudioSystem>(Engine::FramePhase::Render, Engine::AudioBackend::CreateNull())
        .LoadBuiltInClips();
    engine.Scenes().SetSource(
        std::make_unique<Engine::ContentSceneSource>(std::make_shared<Engine::ContentDatabase>(contentDir)));
    // A failed ASSERT only returns from this function. Tests should wrap the boot in
    // ASSERT_NO_FATAL_FAILURE or check HasFatalFailure before touching the game.
    ASSERT_GT(engine.Scenes().SceneCountInBuild(), 0) << contentDir << " lists no scenes";
    ASSERT_TRUE(engine.Scenes().LoadScene(engine.Scenes().SceneNameAt(0)));
    const bool up = RunUntil(
        [this]
        {
            return _engine->Scenes().GetActiveSceneName() == "Main" && Controls::GameControl::Instance &&
                   Shows("Ingame");
        },
        5.0f);
    // The wait covers the way from the first scene to "Main"; the collected log lines are printed
    // because a failed start usually shows its cause there.
    ASSERT_TRUE(up) << "the game did not reach the in-game screen of \"Main\"; it logged:\n" << Problems();
    // The in-game screen's show animation.
    Seconds(0.5f);
}

void ContentGame::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        _engine->Step(FrameTime);
}

void ContentGame::Seconds(float seconds)
{
    // Rounds up to whole frames, but first takes off a thousandth of a frame against float noise:
    // a quotient of 30.0001 gives 30 frames, not 31, while 30.5 still gives 31.
    Frames(static_cast<int>(std::ceil(seconds / FrameTime - 1e-3f)));
}

// Tests the condition before each step, so one that already holds costs no frame. After the last
// step it is tested once more, so a change made by that step still counts.
bool ContentGame::RunUntil(const std::function<bool()>& done, float seconds)
{
    const int frames = static_cast<int>(std::ceil(seconds / FrameTime));
    for (int i = 0; i < frames; ++i)
    {
        if (done())
            return true;
        _engine->Step(FrameTime);
    }
    return done();
}

void ContentGame::StartGesture()
{
    // The finger is placed first with a frame of its own, so the press begins without a jump. The
    // flag for a held finger stays untouched, because the release comes before this returns.
    MoveFingerTo(PlayArea);
    pointer.Press(PlayArea);
    Frames(2);
    pointer.Release();
    Frames(1);
    // The HUD starts the level a tenth of a second after the press.
    Seconds(0.2f);
}

void ContentGame::MoveFingerTo(glm::vec2 at)
{
    // A finger still held from an earlier gesture is lifted first, with a frame for the game to
    // see the release; otherwise the move would be a drag.
    if (_fingerDown)
    {
        pointer.Release();
        Frames(1);
        _fingerDown = false;
    }
    // A move with the finger up turns nothing, so the next press lands
    // without a jump that would count as a drag.
    pointer.DragTo(at, 1);
    Frames(1);
    _finger = at;
}

// Moves the held finger by one step and runs one frame. Steps add up in the stored position, and
// callers keep each axis within 40 pixels because larger jumps are dropped.
void ContentGame::DragStep(glm::vec2 step)
{
    _finger += step;
    pointer.DragTo(_finger, 1);
    Frames(1);
}

// With a player present the controller supplies the current rate and the argument is ignored; it
// only selects the factor in the fallback below.
float ContentGame::DegreesPerPixel(bool scopeOn) const
{
    // The view turns by the distance dragged, as a share of the screen's height.
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
        if (Player::PlayerBase* player = game->player.Get())
            if (auto* rotate = player->GetSceneObject().GetComponent<Controls::RotateController>())
                return rotate->DegreesPerPixel(ScreenSize.y);
    return (scopeOn ? 0.5f : 2.0f) * 1.5f / ScreenSize.y; // no player: the construction default
}

// Signed yaw and elevation from the screen centre to the point, in degrees. The sign tells which
// way to drag, which the plain angle from AimError cannot.
ContentGame::Angles ContentGame::ErrorTo(glm::vec3 point) const
{
    Engine::Camera* camera = Engine::Camera::Main(*_engine);
    if (!camera)
        return {};
    const Engine::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0.0f});
    const glm::vec3 want = glm::normalize(point - ray.origin);
    const glm::vec3 have = glm::normalize(ray.direction);
    auto yaw = [](glm::vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); };
    auto elevation = [](glm::vec3 v) { return glm::degrees(std::asin(std::clamp(v.y, -1.0f, 1.0f))); };
    float yawError = yaw(want) - yaw(have);
    // Brings the difference to the shorter way round: a wanted yaw of 170 and a present one of
    // -170 differ by 340, which becomes -20.
    while (yawError > 180.0f)
        yawError -= 360.0f;
    while (yawError < -180.0f)
        yawError += 360.0f;
    return {yawError, elevation(want) - elevation(have)};
}

// The unsigned angle between the view and the point, used to judge whether an aim is good enough.
// Without a camera it is 180, which fails every tolerance used here.
float ContentGame::AimError(glm::vec3 point) const
{
    Engine::Camera* camera = Engine::Camera::Main(*_engine);
    if (!camera)
        return 180.0f;
    const Engine::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0.0f});
    // Rounding can push the cosine of two nearly equal directions just above 1, where acos gives
    // NaN; the clamp below prevents that.
    const float cosine = glm::dot(glm::normalize(point - ray.origin), glm::normalize(ray.direction));
    return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
}

// The view counts as settled after three still checks in a row; a single larger move starts the
// count again. False means that time ran out or there is no camera.
bool ContentGame::WaitUntilSettled(float seconds)
{
    Engine::Camera* camera = Engine::Camera::Main(*_engine);
    if (!camera)
        return false;
    glm::vec3 last = camera->ViewportPointToRay({0.5f, 0.5f, 0.0f}).direction;
    int still = 0;
    return RunUntil(
        [&]
        {
            const glm::vec3 now = camera->ViewportPointToRay({0.5f, 0.5f, 0.0f}).direction;
            const float moved = glm::degrees(std::acos(std::clamp(glm::dot(now, last), -1.0f, 1.0f)));
            last = now;
            still = moved < 0.0005f ? still + 1 : 0;
            return still >= 3;
        },
        seconds);
}

bool ContentGame::AimAt(const std::function<glm::vec3()>& point, float toleranceDegrees, float seconds)
{
    // Bursts of plain drags: each one is planned from the remaining error and
    // the view's speed, then the view is let settle (it eases behind the
    // finger) before the next error is measured.
    constexpr float MaxStep = 40.0f; // the input drops larger jumps per frame
    // The longest drag of one burst per axis. A bigger error is worked off over several bursts,
    // each measured anew.
    constexpr glm::vec2 Reach{320.0f, 480.0f};
    const float until = _engine->time.unscaledTime + seconds;
    // The limit is checked between bursts only, so the last one may run past it. The point is a
    // function because the target can move, and it is asked again for each measurement.
    while (_engine->time.unscaledTime < until)
    {
        if (AimError(point()) <= toleranceDegrees)
            return true;
        const Angles error = ErrorTo(point());
        const float perPixel = DegreesPerPixel(false);
        glm::vec2 move{error.yaw / perPixel, error.elevation / perPixel};
        move = glm::clamp(move, -Reach, Reach);
        // Centres the drag on the play area: a move of 320 pixels starts 160 before its middle and
        // ends 160 after it, which keeps both ends within the area's reach.
        const glm::vec2 start = PlayArea - move * 0.5f;
        MoveFingerTo(start);
        pointer.Press(start);
        Frames(1);
        _fingerDown = true;
        // The longer axis sets the number of steps, so both stay within the limit: a move of 320
        // by 100 pixels takes 8 steps of 40 by 12.5. At least one step is made, even for a tiny
        // move.
        const int steps = std::max(
            1, static_cast<int>(std::ceil(std::max(std::fabs(move.x), std::fabs(move.y)) / MaxStep)));
        for (int i = 0; i < steps; ++i)
            DragStep(move / static_cast<float>(steps));
        pointer.Release();
        Frames(1);
        _fingerDown = false;
        WaitUntilSettled(3.0f);
    }
    return AimError(point()) <= toleranceDegrees;
}

glm::vec2 ContentGame::ScopeButtonCentre() const
{
    if (Module::Ui::AnimatedScreen* hud = Screen("Ingame"))
        if (Engine::Transform* button = hud->GetTransform().Find("SafeArea/ScopeButton"))
            if (auto* rect = button->GetSceneObject().GetComponent<Engine::RectTransform>())
                return rect->GetScreenRect().Center();
    ADD_FAILURE() << "the in-game screen has no scope control";
    // The failure is already recorded; a usable position is still returned so that the caller can
    // finish its gesture.
    return {ScreenSize.x - 190.0f, 250.0f};
}

// Waits for the control, aims roughly, then presses the scope, corrects the aim while it is up and
// releases to fire. The result says whether the aim was on the point at the end of the hold, not
// whether the shot hit.
bool ContentGame::ShootAt(const std::function<glm::vec3()>& point, int rounds)
{
    auto ready = [this]
    {
        const Controls::ScopeController* scope = Controls::ScopeController::Instance.Get();
        const Player::PlayerBase* player = Game().player.Get();
        const Player::PlayerShoot* shoot = player ? player->Shoot() : nullptr;
        Module::Ui::AnimatedScreen* hud = Screen("Ingame");
        Engine::Transform* button = hud ? hud->GetTransform().Find("SafeArea/ScopeButton") : nullptr;
        const auto* image = button ? button->GetSceneObject().GetComponent<Engine::Image>() : nullptr;
        // All of these must hold together: the scope is down, the weapon can fire, and the button
        // is visible and takes touches. A press before that would be lost.
        return scope && !scope->ScopeOn() && shoot && shoot->CanShoot() && image && image->IsEnabled() &&
               image->raycastTarget && button->GetSceneObject().IsActiveInHierarchy();
    };
    // After a reload the scope control comes back on its own.
    if (!RunUntil(ready, 5.0f))
    {
        ADD_FAILURE() << "the scope control did not become ready";
        return false;
    }
    // Done before the press because the play area drags need the finger, which afterwards stays on
    // the scope control.
    if (!AimAt(point, 0.05f))
        return false;

    const glm::vec2 scopeAt = ScopeButtonCentre();
    MoveFingerTo(scopeAt);
    pointer.Press(scopeAt);
    Frames(1);
    _fingerDown = true;
    // Hold past the zoom; while the scope is up the view follows the finger
    // without easing, so small drags keep the aim on a moving point.
    const Controls::ScopeController* scope = Controls::ScopeController::Instance.Get();
    // Corrections start at half the tolerance, 0.04 degrees, while 0.08 is accepted, so the aim is
    // pulled back before it leaves the accepted range.
    constexpr float Tolerance = 0.08f;
    auto keepAim = [&]
    {
        // Both branches run exactly one frame, so the loops below can count calls as frames.
        if (AimError(point()) > Tolerance * 0.5f)
        {
            const Angles angles = ErrorTo(point());
            const glm::vec2 step = glm::clamp(glm::vec2(angles.yaw, angles.elevation) / DegreesPerPixel(true),
                                              glm::vec2(-40.0f), glm::vec2(40.0f));
            DragStep(step);
        }
        else
        {
            Frames(1);
        }
    };
    bool focused = false;
    // Gives up after 180 frames. The first three are never accepted, even if focus and aim already
    // agree.
    for (int frame = 0; frame < 180; ++frame)
    {
        focused = scope && scope->FocusOn();
        if (focused && AimError(point()) <= Tolerance && frame >= 3)
            break;
        keepAim();
    }
    const bool aimed = focused && AimError(point()) <= Tolerance;
    // A rifle fires by itself while focused: hold on until it has.
    const Player::PlayerShoot* shoot = Game().player ? Game().player->Shoot() : nullptr;
    if (aimed && shoot && Game().currentLevel && Game().currentLevel->playerWeapon == WeaponCategory::Riffle)
    {
        // Firing is read from the ammo count: starting at 30 with 3 rounds, the hold ends at 27.
        // With only 2 left the bound is 0, so it ends when the magazine is empty, or after 240
        // frames.
        const int before = shoot->Ammo();
        for (int frame = 0; frame < 240 && shoot->Ammo() > std::max(0, before - rounds); ++frame)
            keepAim();
    }
    // Reached whether or not the aim succeeded, so the finger never stays down for the next
    // gesture.
    pointer.Release();
    Frames(1);
    _fingerDown = false;
    // The scope closes a little after the shot.
    RunUntil([scope] { return !scope || !scope->ScopeOn(); }, 3.0f);
    Frames(2);
    return aimed;
}

bool ContentGame::ShootDead(Bots::BotBase& bot, int maxShots)
{
    // Held as a reference that can be tested, because the bot may be destroyed between shots; a
    // bot that is gone counts as dead.
    Engine::Ref<Bots::BotBase> target(&bot);
    for (int shot = 0; shot < maxShots; ++shot)
    {
        if (!target || IsDead(*target))
            return true;
        // Once the level has left these two states, further shots make no sense. The bot was alive
        // a moment ago, so this normally reports failure.
        if (Game().State() != GameState::InGame && Game().State() != GameState::Initial)
            return target && IsDead(*target);
        // The head is looked up again at each call, so the aim follows a moving bot. If the bot
        // vanishes during the shot, the origin stands in and the gesture can still finish.
        ShootAt([target] { return target ? HeadOf(*target) : glm::vec3(0.0f); }, 3);
        // The bullet's flight and the bot's hit cooldown.
        Seconds(0.6f);
    }
    return !target || IsDead(*target);
}

// True means that the button was found and tapped, not that it reacted; check the effect
// separately. If several children share the name, the last one found is tapped.
bool ContentGame::TapButton(const std::string& screenKey, const std::string& buttonName)
{
    Module::Ui::AnimatedScreen* screen = Screen(screenKey);
    if (!screen)
        return false;
    Engine::RectTransform* found = nullptr;
    for (auto* rect : screen->GetSceneObject().GetComponentsInChildren<Engine::RectTransform>())
        if (rect->GetSceneObject().GetName() == buttonName)
            found = rect;
    if (!found)
        return false;
    const glm::vec2 at = found->GetScreenRect().Center();
    MoveFingerTo(at);
    pointer.Press(at);
    // Press and release get frames of their own, so the game sees them as two separate events.
    Frames(2);
    pointer.Release();
    Frames(2);
    return true;
}

// Dereferences the instance unchecked, like the two accessors below, so it is valid only after a
// successful boot.
Controls::GameControl& ContentGame::Game() const
{
    return *Controls::GameControl::Instance;
}

Controls::LevelHandler& ContentGame::Handler() const
{
    return *Controls::LevelHandler::Instance;
}

Bots::BotsHolder& ContentGame::Registry() const
{
    return *Bots::BotsHolder::Instance;
}

float ContentGame::Money() const
{
    Controls::MoneyHolder* money = Controls::MoneyHolder::Instance.Get();
    // A value of -1 marks a missing holder and stays distinct from an empty purse.
    return money ? money->Money() : -1.0f;
}

Module::Ui::AnimatedScreen* ContentGame::Screen(const std::string& screenKey) const
{
    Module::Ui::UiScreenManager* manager = Module::Ui::UiScreenManager::Instance.Get();
    return manager ? manager->GetActiveScreen<Module::Ui::AnimatedScreen>(screenKey) : nullptr;
}

bool ContentGame::Shows(const std::string& screenKey) const
{
    Module::Ui::UiScreenManager* manager = Module::Ui::UiScreenManager::Instance.Get();
    return manager && manager->IsScreenActive(screenKey);
}

// Puts each text on its own line, so a search for a phrase matches within one label. A screen that
// is not active gives an empty string.
std::string ContentGame::TextsOf(const std::string& screenKey) const
{
    std::string texts;
    if (Module::Ui::AnimatedScreen* screen = Screen(screenKey))
        for (auto* text : screen->GetSceneObject().GetComponentsInChildren<Engine::Text>())
            texts += text->text + "\n";
    return texts;
}

std::string ContentGame::LevelName() const
{
    Controls::GameControl* game = Controls::GameControl::Instance.Get();
    return game && game->currentLevel ? game->currentLevel->GetName() : std::string();
}

// Entries whose bot no longer exists are skipped. The pointers are plain, so use them before
// stepping on to a point where a bot may be destroyed.
std::vector<Bots::BotBase*> ContentGame::BotsOf(BotType type) const
{
    std::vector<Bots::BotBase*> bots;
    if (Bots::BotsHolder* holder = Bots::BotsHolder::Instance.Get())
        for (const auto& bot : holder->Bots())
            if (bot && bot->type == type)
                bots.push_back(bot.Get());
    return bots;
}

bool ContentGame::IsDead(const Bots::BotBase& bot) const
{
    const Bots::BotHealth* health = bot.Health();
    // A bot without a health component counts as dead, so loops that wait for a death do not wait
    // on it forever.
    return !health || health->IsDead();
}

namespace
{
// Prefers the centre of the part's own box, which follows the bot's pose. Without that part or box
// it takes a fixed height above the bot's position, 1.78 for the head.
glm::vec3 CentreOfPart(const Bots::BotBase& bot, const char* part, float height)
{
    if (Engine::Transform* found = bot.GetTransform().Find(part))
        if (auto* box = found->GetSceneObject().GetComponent<Engine::BoxCollider>())
            return box->GetBounds().center;
    return bot.GetTransform().GetPosition() + glm::vec3(0.0f, height, 0.0f);
}
} // namespace

glm::vec3 ContentGame::HeadOf(const Bots::BotBase& bot)
{
    return CentreOfPart(bot, "HitHead", 1.78f);
}

float ContentGame::PlayerHealth() const
{
    Controls::GameControl* game = Controls::GameControl::Instance.Get();
    Player::PlayerBase* player = game ? game->player.Get() : nullptr;
    const Entities::IHealth* health = player ? player->Health() : nullptr;
    // As with the money, -1 means there is no player or health to ask, while 0 is a real reading.
    return health ? health->Health() : -1.0f;
}

// Joins the logged warnings and errors, one per line, for use in failure messages; an empty string
// means none were logged.
std::string ContentGame::Problems() const
{
    std::string text;
    for (const auto& line : logs.Lines())
        if (line.level == Engine::LogLevel::Warning || line.level == Engine::LogLevel::Error)
            text += line.text + "\n";
    return text;
}

int ContentGame::Saved(const char* key, int fallback) const
{
    return Engine::Storage::Saves().Load(key, fallback);
}
