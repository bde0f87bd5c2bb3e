#pragma once

#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "game/bots/BotAnimator.h"
#include "game/bots/BotBase.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotReact.h"
#include "game/bots/BotUI.h"
#include "game/combat/AttackableBodyPart.h"
#include "game/combat/WorldEffects.h"
#include "game/common/CollisionNotifier.h"
#include "game/progression/GameControl.h"
#include "game/ui/widgets/HealthBar.h"
#include "tests/game/combat/EffectsFixture.h"

#include <functional>
#include <string>
#include <vector>

// A level in code: a main camera, the game controller with its world
// effects (the shipped label and tracer templates) and the effects manager,
// and bots built part by part the way their templates build them.
class BotWorld : public EffectsFixture
{
protected:
    BotWorld()
    {
        Engine::PhysicsWorld::Of(engine);
        Controls::GameControl::ResetInstance();
        Engine::SceneObject& cameraObject = CreateObject("Main Camera");
        cameraObject.SetTag(Engine::Camera::MainCameraTag);
        cameraObject.AddComponent<Engine::Camera>();
        cameraObject.GetTransform().SetPosition({0, 2, -10});

        effects = &CreateWith<Gameplay::WorldEffects>("WorldEffects");
        effects->damageLabelPrefab = {content.LoadTemplate("effects/DamageLabel.json")};
        effects->shootTrailPrefab = {content.LoadTemplate("effects/ShootTrail.json")};
        game = &CreateWith<Controls::GameControl>("Game");
        game->worldEffects = effects;
        MakeManager();
    }
    ~BotWorld() override
    {
        DestroyAllObjects();
        Controls::GameControl::ResetInstance();
    }

    // One bot: its parts, as a template lays them out.
    struct Bot
    {
        Bots::BotBase* base = nullptr;
        Bots::BotHealth* health = nullptr;
        Bots::BotReact* react = nullptr;
        Entities::AttackableBodyPart* body = nullptr;
        Entities::AttackableBodyPart* head = nullptr;
        Helpers::CollisionNotifier* zone = nullptr;
        UI::HealthBar* bar = nullptr;
        Engine::Image* fill = nullptr;
        Engine::SceneObject* center = nullptr;
    };

    // The kind component is added last, as the other parts must exist when
    // it wires them on creation. Runs no frame.
    // `extras` adds components the kind looks up on creation (the shooter).
    template <typename Kind>
    Bot MakeBot(const std::string& name = "Bot", std::function<void(Engine::SceneObject&)> extras = {})
    {
        Bot bot;
        Engine::SceneObject& root = CreateObject(name);
        root.AddComponent<Engine::Rigidbody>()->isKinematic = true;
        bot.health = root.AddComponent<Bots::BotHealth>();

        bot.center = &CreateObject("Center", &root);
        bot.center->GetTransform().SetLocalPosition({0, 1, 0});
        bot.body = Zone(root, "Body", BodyPart::Body, {0, 1, 0});
        bot.head = Zone(root, "Head", BodyPart::Head, {0, 1.7f, 0});

        Engine::SceneObject& zoneObject = CreateObject("ReactZone", &root);
        auto* zoneBox = zoneObject.AddComponent<Engine::BoxCollider>();
        zoneBox->isTrigger = true;
        zoneBox->size = {6, 4, 6};
        bot.zone = zoneObject.AddComponent<Helpers::CollisionNotifier>();

        Engine::SceneObject& barObject = CreateObject("Bar", &root);
        Engine::SceneObject& holder = CreateObject("Holder", &barObject);
        bot.fill = CreateObject("Fill", &holder).AddComponent<Engine::Image>();
        bot.bar = barObject.AddComponent<UI::HealthBar>();
        bot.bar->activeOnStart = false;
        bot.bar->holder = &holder;
        bot.bar->barFill = bot.fill;
        auto* ui = barObject.AddComponent<Bots::BotUI>();
        ui->healthBar = bot.bar;

        bot.react = root.AddComponent<Bots::BotReact>();
        bot.react->attackables = {bot.body, bot.head};
        bot.react->reactZone = bot.zone;
        bot.react->OnCreate(); // takes the zone's collider, as a template load would after setting fields

        root.AddComponent<Bots::BotAnimator>();
        if (extras)
            extras(root);
        bot.base = root.AddComponent<Kind>();
        bot.base->botUI = ui;
        bot.base->centerPoint = bot.center;
        bot.base->controlPoint = &root;
        bot.base->animator = root.GetComponent<Bots::BotAnimator>();
        bot.base->Initialize();
        return bot;
    }

    // The damage labels showing now, oldest first.
    std::vector<std::string> Labels()
    {
        std::vector<std::string> texts;
        for (Engine::TextMesh* label : engine.Scenes().FindObjectsOfType<Engine::TextMesh>())
            texts.push_back(label->text);
        return texts;
    }

    // Effects playing now under the given pool key's name.
    int Playing(const std::string& key)
    {
        int count = 0;
        for (Engine::ParticleSystem* fx : engine.Scenes().FindObjectsOfType<Engine::ParticleSystem>())
            if (fx->IsPlaying() && fx->GetSceneObject().GetName().find(key) != std::string::npos)
                ++count;
        return count;
    }

    Gameplay::WorldEffects* effects = nullptr;
    Controls::GameControl* game = nullptr;

private:
    Entities::AttackableBodyPart* Zone(Engine::SceneObject& root, const char* name, BodyPart part,
                                       glm::vec3 at)
    {
        Engine::SceneObject& object = CreateObject(name, &root);
        object.SetTag("Body");
        object.GetTransform().SetLocalPosition(at);
        object.AddComponent<Engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        auto* zone = object.AddComponent<Entities::AttackableBodyPart>();
        zone->part = part;
        return zone;
    }
};
