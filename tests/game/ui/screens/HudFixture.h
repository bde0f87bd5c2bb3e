/*
 * Puts the in-game HUD into a small scene that a test can drive by pointer, by time and by raising
 * events. The HudWorld constructor clears shared static state and builds the camera, the scope and
 * the player; ShowHud then loads the HUD's JSON with two type names swapped, so that the two test
 * classes are created in their place. Those classes answer from static pointers, which the fixture
 * or the test sets before the HUD asks. Part lookups and StartLevel work on the shown HUD, so
 * ShowHud has to come first.
 */
#pragma once

#include "engine/camera/Camera.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/CameraController.h"
#include "game/combat/EntityHealth.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/PlayerReact.h"
#include "game/combat/PlayerShoot.h"
#include "game/combat/ScopeController.h"
#include "game/ui/screens/InGameScreen.h"
#include "game/ui/widgets/DragAreaHolder.h"
#include "game/weapons/WeaponConfig.h"
#include "game/weapons/WeaponData.h"
#include "sdk/Haptics.h"
#include "tests/game/ui/ScreenFixture.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// The HUD with the game controller stood in for: it counts start requests
// and starts once, as the controller does.
class TestInGameScreen : public UI::InGameScreen
{
public:
    static void Describe(Engine::TypeBuilder<TestInGameScreen>& type)
    {
        type.Name("TestInGameScreen").Base<UI::InGameScreen>();
    }

    // Static because the template creates the screen: a test has no instance to hand the player to
    // beforehand.
    inline static Player::PlayerBase* player = nullptr;

    int startRequests = 0;
    bool started = false;
    Engine::Event<> gameStart;

protected:
    bool GameStarted() const override { return started; }
    void StartGame() override
    {
        // Counted ahead of the early return, so a request made after the start still shows in the
        // number while gameStart is raised once.
        ++startRequests;
        if (started)
            return;
        // Set before the event, so a listener that asks GameStarted sees true, and one that calls
        // StartGame again cannot raise the event twice.
        started = true;
        gameStart.Raise();
    }
    Engine::Event<>* GameStartEvent() override { return &gameStart; }
    Player::PlayerBase* FindPlayer() const override { return player; }
};

// The damage marker with the registry's last shooter stood in for.
class TestDamageMarker : public UI::DamageMarkerUI
{
public:
    static void Describe(Engine::TypeBuilder<TestDamageMarker>& type)
    {
        type.Name("TestDamageMarker").Base<UI::DamageMarkerUI>();
    }

    // Null means that nobody has shot yet. It outlives a test, so HudWorld clears it at both ends.
    inline static Engine::SceneObject* shooter = nullptr;

protected:
    const Engine::SceneObject* LastShooter() const override { return shooter; }
};

// The shipped in-game template over a scope controller, a main camera and a
// player (health, reaction, shooting; a weapon when a test gives one), on a
// portrait screen where canvas units are pixels.
class HudWorld : public ScreenWorld
{
protected:
    HudWorld()
    {
        // The names given in Describe have to match those that HudTemplate writes into the JSON,
        // and the types have to be registered before it is parsed.
        Engine::TypeRegistry::Global().Register<TestInGameScreen>();
        Engine::TypeRegistry::Global().Register<TestDamageMarker>();
        // Events and instances are static and would carry over from an earlier test, so they are
        // cleared before the new controllers are created.
        Controls::ScopeController::ResetEvents();
        Controls::ScopeController::ResetInstance();
        Controls::CameraController::ResetInstance();
        UI::DragAreaHolder::ResetInstance();
        Sdk::Haptics::ResetForTests();
        TestDamageMarker::shooter = nullptr;

        Engine::SceneObject& eye = CreateObject("Main Camera");
        eye.SetTag(Engine::Camera::MainCameraTag);
        camera = eye.AddComponent<Engine::Camera>();
        // PlayArea below is a pixel position within this size.
        camera->SetTargetSize(1080, 1920);
        AddEventSystem();
        // No virtual cameras: only its zoom time (0.25 s) matters here.
        CreateWith<Controls::CameraController>("Cameras");
        scope = &CreateWith<Controls::ScopeController>("Scope");

        Engine::SceneObject& body = CreateObject("Player");
        health = body.AddComponent<Entities::EntityHealth>();
        react = body.AddComponent<Player::PlayerReact>();
        shoot = body.AddComponent<Player::PlayerShoot>();
        player = body.AddComponent<Player::PlayerBase>();
        TestInGameScreen::player = player;
        // Tests that let go of a focused scope step 1.5 s to get past this second.
        scope->switchOffDelay = 1.0f;
        Step();
    }

    ~HudWorld() override
    {
        // Objects go first, while the player, the shooter and the controller instances they may
        // refer to are still set; the statics are cleared after that.
        DestroyAllObjects();
        TestInGameScreen::player = nullptr;
        TestDamageMarker::shooter = nullptr;
        Controls::ScopeController::ResetEvents();
        Controls::ScopeController::ResetInstance();
        Controls::CameraController::ResetInstance();
    }

    // The shipped template with the stand-ins swapped in.
    std::shared_ptr<const Engine::Template> HudTemplate()
    {
        // A file that cannot be opened leaves the text empty, and the first Swap then fails the
        // test.
        std::ifstream file(std::string(LONGSHOT_CONTENT_DIR) + "/ui/screens/Ingame.json");
        std::stringstream text;
        text << file.rdbuf();
        std::string json = text.str();
        Swap(json, "\"type\": \"InGameScreen\"", "\"type\": \"TestInGameScreen\"");
        Swap(json, "\"type\": \"DamageMarkerUI\"", "\"type\": \"TestDamageMarker\"");
        auto parsed = database->ParseTemplate(json, "tests/Ingame.json");
        EXPECT_NE(parsed, nullptr) << (database->Errors().empty() ? ""
                                                                  : database->Errors().back().ToString());
        return parsed;
    }

    // Replaces the first match, which has to agree to the last space. A failed assertion ends this
    // function but not its caller, so HudTemplate goes on to parse the text as it was.
    static void Swap(std::string& json, const std::string& from, const std::string& to)
    {
        const auto at = json.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        json.replace(at, from.size(), to);
    }

    // Shows the HUD through the screen manager and lets its show animation end.
    TestInGameScreen& ShowHud()
    {
        // The manager is made on the first call; a later call shows the screen again from the same
        // storage.
        if (!manager)
        {
            auto storage = std::make_shared<Module::Ui::ViewsStorage>();
            storage->animatorScreens.push_back({HudTemplate()});
            manager = &CreateWith<Module::Ui::UiScreenManager>("UiScreenManager");
            manager->viewsStorage = storage;
        }
        // The cast gives null when no screen came back and also when the screen is not the test
        // class, as after a swap that failed.
        auto* shown = dynamic_cast<TestInGameScreen*>(manager->ShowScreen("Ingame"));
        // An exception, because a fatal assertion cannot be used in a function that returns a
        // value.
        if (!shown)
            throw std::runtime_error("the in-game screen was not shown");
        hud = shown;
        StepSeconds(0.5f);
        return *shown;
    }

    // A weapon with `ammo` cartridges, equipped.
    void GiveWeapon(int ammo)
    {
        auto data = std::make_shared<SO::WeaponData>();
        data->ammoCount = ammo;
        data->ammoUpgrade.min = static_cast<float>(ammo);
        data->bulletIcon = "bullet";
        data->teleportBullet = true;
        data->shootMaxDistance = 50.0f;
        // The refs are paths below the template's root, so they have to follow the names in its
        // children: "Hand/Muzzle" is the child Muzzle of the child Hand.
        data->weaponPrefab = database->ParseTemplate(R"({"name": "Gun",
            "components": [{"type": "Weapon", "fields": {
                "handVariant": {"ref": "Hand"}, "handLaunchPoint": {"ref": "Hand/Muzzle"},
                "aimVariant": {"ref": "Aim"}, "aimLaunchPoint": {"ref": "Aim/Muzzle"}}}],
            "children": [{"name": "Hand", "children": [{"name": "Muzzle"}]},
                         {"name": "Aim", "children": [{"name": "Muzzle"}]}]})",
                                                     "tests/Gun.json");
        data->bulletPrefab = database->ParseTemplate(
            R"({"name": "Shot", "components": [{"type": "Bullet", "fields": {"model": {"ref": "Model"}}}],
                "children": [{"name": "Model"}]})",
            "tests/Shot.json");
        // Kept: a replaced weapon may still read its config while it goes.
        configs.push_back(std::make_unique<Weapons::WeaponConfig>(data));
        // Each config has its own allocation, so the reference passed here stays valid when the
        // vector grows with the next weapon.
        shoot->ChangeWeapon(*configs.back());
    }

    // The path starts at the root of the shown HUD. ShowHud must have run and the part must exist,
    // since the result is a reference.
    Engine::SceneObject& Part(const char* path)
    {
        Engine::Transform* found = hud->GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found->GetSceneObject();
    }
    // The part must carry a T, as the component is dereferenced at once.
    template <typename T> T& PartOf(const char* path) { return *Part(path).GetComponent<T>(); }

    // Taken from the screen rectangle, so the result can go straight to the pointer or to a pixel
    // read.
    glm::vec2 CentreOf(const char* path)
    {
        return PartOf<Engine::RectTransform>(path).GetScreenRect().Center();
    }

    // A tap on the play area and the start that follows it.
    void StartLevel()
    {
        Tap(PlayArea);
        // Outlasts the tenth of a second between a press and the start.
        StepSeconds(0.2f);
    }

    // A full press and release by the finger.
    void Tap(glm::vec2 at, int holdFrames = 2)
    {
        // The gesture is scripted first and played by the frames that follow: two frames of hold
        // make five, which leaves room for the press and the release.
        pointer.Press(at).Hold(holdFrames).Release();
        Step(holdFrames + 3);
    }

    static constexpr const char* ScopeButton = "SafeArea/ScopeButton";
    static constexpr const char* CancelButton = "SafeArea/CancelButton";
    static constexpr glm::vec2 PlayArea{540.0f, 1000.0f};

    Engine::Camera* camera = nullptr;
    Controls::ScopeController* scope = nullptr;
    Entities::EntityHealth* health = nullptr;
    Player::PlayerReact* react = nullptr;
    Player::PlayerShoot* shoot = nullptr;
    Player::PlayerBase* player = nullptr;
    std::vector<std::unique_ptr<Weapons::WeaponConfig>> configs;
    Module::Ui::UiScreenManager* manager = nullptr;
    // Null until ShowHud sets it; Part and what builds on it read this pointer.
    TestInGameScreen* hud = nullptr;
};
