/*
 * Ties one bot's components together and steers them through its life. OnCreate looks the
 * components up and hands them their partners, then Start subscribes to their events and to the
 * level's win and lose signals. After that, alerts, death, skin changes and the end of the level
 * arrive as callbacks, while car rides, blasts and the outline are asked for by direct calls.
 * Components and links may be absent, so they are tested before use. The sources joined in Start
 * are remembered separately, so that OnDestroy leaves the same objects.
 */
#include "game/bots/BotBase.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/progression/GameControl.h"

#include <algorithm>

namespace Bots
{
void BotBase::Describe(Engine::TypeBuilder<BotBase>& type)
{
    // The protected component refs are left out because Initialize looks them up on the bot's own
    // object.
    type.Name("BotBase")
        .Field("type", &BotBase::type)
        .Field("animationType", &BotBase::animationType)
        .Field("skin", &BotBase::skin)
        .Field("controlPoint", &BotBase::controlPoint)
        .Field("botUI", &BotBase::botUI)
        .Field("character", &BotBase::character)
        .Field("animator", &BotBase::animator)
        .Field("centerPoint", &BotBase::centerPoint);
}

// The lists are function statics, so the returned reference stays valid after the call. Enemy and
// Suitcase leave the switch and share the armed list, which is also the answer for a value outside
// the enumeration.
const std::vector<Skins::CharacterSkin>& BotBase::AvailableSkin(BotType type)
{
    using Skins::CharacterSkin;
    static const std::vector<CharacterSkin> citizen{CharacterSkin::Woman1, CharacterSkin::Woman2};
    static const std::vector<CharacterSkin> armed{CharacterSkin::Cameraman, CharacterSkin::Capitan};
    static const std::vector<CharacterSkin> boss{CharacterSkin::Zorbel};
    switch (type)
    {
    case BotType::Citizen:
        return citizen;
    case BotType::Boss:
        return boss;
    case BotType::Enemy:
    case BotType::Suitcase:
        break;
    }
    return armed;
}

void BotBase::OnCreate()
{
    Initialize();
}

// The lookups come first because the wiring below reads them. A component the bot lacks leaves its
// ref empty and its step is skipped. Without a BotHealth the reaction is not wired either, since
// BotReact takes the health by reference.
void BotBase::Initialize()
{
    _react = GetComponent<BotReact>();
    _health = GetComponent<BotHealth>();
    _move = GetComponent<Entities::BotMove>();
    _rigidbody = GetComponent<Engine::Rigidbody>();
    _patrol = GetComponent<Entities::EnemyPatrol>();
    _skinProvider = GetComponent<Entities::SkinProvider>();

    BotReact* react = _react.Get();
    BotHealth* health = _health.Get();
    if (react && health)
        react->Initialize(*health, centerPoint.Get());
    if (health)
        health->Initialize(botUI.Get(), animator.Get(), centerPoint.Get());
    // Both path components animate through this one driver, so without it neither is initialised
    // here.
    if (BotAnimator* driver = animator.Get())
    {
        if (Entities::BotMove* move = _move.Get())
            move->Initialize(*driver);
        if (Entities::EnemyPatrol* patrol = _patrol.Get())
            patrol->Initialize(*driver);
    }
}

void BotBase::Start()
{
    if (BotAnimator* driver = animator.Get())
    {
        driver->SetAnimationsIndex(static_cast<int>(animationType));
        driver->PlayIdle();
    }
    // ExitCar uses this height as the one to drop back to, so the bot must have started before it
    // leaves a car.
    _startPos = GetTransform().GetPosition();

    // The flag guards the subscriptions: a second pass would deliver the same event twice.
    if (_subscribed)
        return;
    _subscribed = true;
    if (BotHealth* health = _health.Get())
    {
        health->OnDie.Subscribe(this, &BotBase::OnDie);
        _listenedHealth = health;
    }
    if (BotReact* react = _react.Get())
    {
        react->OnReactZoneTriggered.Subscribe(this, &BotBase::OnReactZoneTriggered);
        _listenedReact = react;
    }
    if (Controls::GameControl* control = Controls::GameControl::Instance.Get())
    {
        control->OnWin.Subscribe(this, &BotBase::StopAll);
        control->OnLose.Subscribe(this, &BotBase::StopAll);
        _gameControl = control;
    }
    if (Entities::SkinProvider* skins = _skinProvider.Get())
    {
        // Joined before the skin is put on, so that a change raised by the call below already
        // reaches OnSkinItemChange and fits the head's hit volume.
        skins->OnItemChange.Subscribe(this, &BotBase::OnSkinItemChange);
        _listenedSkins = skins;
        skins->ChangeSkinByType(skin);
    }
}

void BotBase::OnDestroy()
{
    if (!_subscribed)
        return;
    _subscribed = false;
    // Goes by the refs saved in Start, not by the current components, so each Unsubscribe meets
    // the object that was joined. A source that is gone is skipped.
    if (BotHealth* health = _listenedHealth.Get())
        health->OnDie.Unsubscribe(this, &BotBase::OnDie);
    if (BotReact* react = _listenedReact.Get())
        react->OnReactZoneTriggered.Unsubscribe(this, &BotBase::OnReactZoneTriggered);
    if (Controls::GameControl* control = _gameControl.Get())
    {
        control->OnWin.Unsubscribe(this, &BotBase::StopAll);
        control->OnLose.Unsubscribe(this, &BotBase::StopAll);
    }
    if (Entities::SkinProvider* skins = _listenedSkins.Get())
        skins->OnItemChange.Unsubscribe(this, &BotBase::OnSkinItemChange);
}

Controls::GameControl* BotBase::ListenedGameControl() const
{
    return _gameControl.Get();
}

// An alerted bot drops its patrol and takes its run path; one with neither only plays the
// reaction. BotReact switches its zone collider off before raising this, so another alert needs
// the zone turned on again, as ExitCar does.
void BotBase::OnReactZoneTriggered()
{
    if (BotAnimator* driver = animator.Get())
        driver->PlayReact();
    if (Entities::BotMove* move = _move.Get())
        move->StartMove();
    if (Entities::EnemyPatrol* patrol = _patrol.Get())
        patrol->StopMove();
}

void BotBase::OnDie()
{
    if (Entities::BotMove* move = _move.Get())
        move->StopMove();
    // A kinematic body does not answer to forces, so physics no longer pushes the bot's root about
    // while the ragdoll falls.
    if (Engine::Rigidbody* body = _rigidbody.Get())
        body->isKinematic = true;
    if (Entities::EnemyPatrol* patrol = _patrol.Get())
        patrol->StopMove();
    DeactivateFocus();
}

void BotBase::StopAll()
{
    if (BotReact* react = _react.Get())
        react->SwitchState(false, false);
    if (Entities::BotMove* move = _move.Get())
        move->StopMove();
    if (Entities::EnemyPatrol* patrol = _patrol.Get())
        patrol->StopMove();
    if (BotUI* ui = botUI.Get())
        if (UI::HealthBar* bar = ui->HealthBar())
            bar->Deactivate();
}

void BotBase::Explode(glm::vec3 position)
{
    if (BotReact* react = _react.Get())
        react->Explode(position);
}

void BotBase::SitInTheCar(Engine::SceneObject& car, const Engine::SceneObject& seat,
                          const Engine::SceneObject& outPos, int seatPart)
{
    BotReact* react = _react.Get();
    // Only the zone: a passenger can still be shot through the window.
    if (react)
        react->SwitchState(false, true);
    if (BotAnimator* driver = animator.Get())
        driver->PlaySitInTheCar(seatPart);
    Engine::Transform& transform = GetTransform();
    transform.SetParent(&car.GetTransform(), true);
    // The local position of outPos becomes the bot's position relative to the car, so the two
    // agree only if outPos sits directly under the car.
    transform.SetLocalPosition(outPos.GetTransform().GetLocalPosition());
    // The turn waits 0.5 s and lasts 0.5 s, so it ends one second after the call. The seat's
    // position is read now, not when the turn begins.
    GetEngine()
        .Tweens()
        .LookAtY(transform, seat.GetTransform().GetPosition(), SeatTurnTime)
        .SetDelay(SeatTurnDelay);
    if (react)
        react->SwitchExplosible(false);
}

void BotBase::ExitCar(int part)
{
    BotReact* react = _react.Get();
    // Unlike boarding, this covers the hit zones too, and it re-arms a react zone that an earlier
    // shot had switched off.
    if (react)
        react->SwitchState(true, false);
    if (BotAnimator* driver = animator.Get())
        driver->PlayExitTheCar(part);
    Engine::Transform& transform = GetTransform();
    transform.SetParent(nullptr, true);
    // After a wait of 1 s the drop takes 0.5 s, so it ends 1.5 s after the call. Only the height
    // goes back to its starting value.
    GetEngine().Tweens().MoveY(transform, _startPos.y, ExitDropTime).SetDelay(ExitDropDelay);
    if (react)
        react->SwitchExplosible(true);
}

void BotBase::Focus()
{
    Entities::Character* body = character.Get();
    if (!body)
        return;
    std::vector<Engine::SceneObject*> outlined;
    // The engine's outline rims every renderer below its object, so one
    // outline per subtree is enough: an object below one already outlined
    // gets none of its own.
    auto coveredBy = [&outlined](const Engine::SceneObject& object)
    {
        // The walk starts at the object itself, so one that carries both kinds of renderer is
        // outlined once. A hat mesh below an outlined body finds no match for itself, then matches
        // the body and is skipped.
        for (const Engine::Transform* t = &object.GetTransform(); t; t = t->GetParent())
            if (std::find(outlined.begin(), outlined.end(), &t->GetSceneObject()) != outlined.end())
                return true;
        return false;
    };
    auto outline = [&](Engine::SceneObject& object)
    {
        // Keeps the weapon from getting an outline of its own; skipTag below covers a weapon that
        // hangs under an outlined object.
        if (object.CompareTag(WeaponTag) || coveredBy(object))
            return;
        auto* rim = object.AddComponent<Engine::Outline>();
        rim->color = FocusColor;
        rim->width = FocusWidth;
        rim->skipTag = WeaponTag;
        _focusOutlines.emplace_back(rim);
        outlined.push_back(&object);
    };
    for (Engine::SkinnedMeshRenderer* renderer :
         body->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
        outline(renderer->GetSceneObject());
    for (Engine::MeshRenderer* renderer : body->GetComponentsInChildren<Engine::MeshRenderer>(true))
        outline(renderer->GetSceneObject());
}

void BotBase::DeactivateFocus()
{
    // The outlines are disabled, not removed, so FocusOutlines still returns them. For a bot that
    // was never focused the list is empty and nothing happens.
    for (const Engine::Ref<Engine::Outline>& rim : _focusOutlines)
        if (Engine::Outline* outline = rim.Get())
            outline->SetEnabled(false);
}

void BotBase::OnSkinItemChange()
{
    // With no provider or no current skin the head's hit volume stays as it was.
    const Entities::SkinProvider* skins = _skinProvider.Get();
    if (const Skins::CharacterSkinItem* item = skins ? skins->CurrentSkin() : nullptr)
        OnSkinChanged(item->HeadSize(), item->HeadPosition());
}

void BotBase::OnSkinChanged(glm::vec3 headSize, glm::vec3 headPosition)
{
    if (BotReact* react = _react.Get())
        react->ChangeAttackableSize(headSize, headPosition, BodyPart::Head);
}
} // namespace Bots
