/*
 * Assembles the player from its components and links them to the level and the game's events.
 * OnCreate finds the parts and hands them their dependencies; Start then places the player, equips
 * the level's weapon and subscribes to death, game start, loss and win. Those events drive the
 * rest: death reports a loss, game start enables rotation, and either ending shuts the controls
 * down. Nearly every part is optional and checked before use, so a missing one disables only its
 * own share.
 */
#include "game/combat/PlayerBase.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "game/bots/BotsHolder.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelSetup.h"

#include <glm/geometric.hpp>

namespace Player
{
void PlayerBase::Describe(Engine::TypeBuilder<PlayerBase>& type)
{
    type.Name("PlayerBase")
        .Field("controlPoint", &PlayerBase::controlPoint)
        .Field("character", &PlayerBase::character)
        .Field("animator", &PlayerBase::animator)
        .Field("playerShoot", &PlayerBase::_playerShoot)
        .Field("damageZone", &PlayerBase::damageZone)
        .Field("react", &PlayerBase::_react)
        .Field("health", &PlayerBase::_health)
        .Field("rotateController", &PlayerBase::_rotateController);
}

void PlayerBase::OnCreate()
{
    // References set in content are kept; only empty ones are filled from this object.
    if (!_react)
        _react = GetComponent<PlayerReact>();
    if (!_health)
        _health = GetComponent<Entities::EntityHealth>();
    if (!_playerShoot)
        _playerShoot = GetComponent<PlayerShoot>();
    if (!_rotateController)
        _rotateController = GetComponent<Controls::RotateController>();

    // Wiring happens here rather than in Start because equipping the weapon in Start already needs
    // the hand holder that Initialize stores. Without a character, shooting gets a null holder and
    // the view rotation is not initialized.
    Entities::Character* body = character.Get();
    if (PlayerShoot* shoot = _playerShoot.Get())
        shoot->Initialize(body ? body->weaponHolder.Get() : nullptr, animator.Get());
    if (PlayerReact* react = _react.Get(); react && _health)
        react->Initialize(*_health);
    if (Controls::RotateController* rotation = _rotateController.Get(); rotation && body)
        rotation->Initialize(*body);
}

void PlayerBase::Start()
{
    // Guards the whole of Start, so a repeated call neither subscribes twice nor moves the player
    // back to the marker.
    if (_subscribed)
        return;
    _subscribed = true;
    if (Entities::EntityHealth* health = _health.Get())
        health->OnDie.Subscribe(this, &PlayerBase::OnDie);

    StartPositionate();
    if (PlayerShoot* shoot = _playerShoot.Get())
        shoot->ChangeToLevelWeapon();
    // The level's limits replace the rotation's own only when a level setup exists.
    if (const Controls::LevelSetup* level = Controls::LevelSetup::Instance.Get())
        if (Controls::RotateController* rotation = _rotateController.Get())
            rotation->UpdateLimits(level->horizontalLimits, level->verticalLimits);

    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
    {
        game->OnGameStart.Subscribe(this, &PlayerBase::OnGameStart);
        game->OnLose.Subscribe(this, &PlayerBase::DeactivateAll);
        game->OnWin.Subscribe(this, &PlayerBase::DeactivateAll);
    }
}

void PlayerBase::OnDestroy()
{
    if (!_subscribed)
        return;
    _subscribed = false;
    if (Entities::EntityHealth* health = _health.Get())
        health->OnDie.Unsubscribe(this, &PlayerBase::OnDie);
    // The game control is looked up again, since it may be gone by now; then there is nothing to
    // unsubscribe from.
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
    {
        game->OnGameStart.Unsubscribe(this, &PlayerBase::OnGameStart);
        game->OnLose.Unsubscribe(this, &PlayerBase::DeactivateAll);
        game->OnWin.Unsubscribe(this, &PlayerBase::DeactivateAll);
    }
}

void PlayerBase::StartPositionate()
{
    const Controls::LevelSetup* level = Controls::LevelSetup::Instance.Get();
    Engine::Transform& transform = GetTransform();
    // Without a marker the player stays where the scene put it. The move has to come before the
    // look direction is computed, which starts from the new position.
    if (level && level->playerMarker)
        transform.SetPosition(level->playerMarker->GetTransform().GetPosition());

    const glm::vec3 centre = EnemiesCentre();
    glm::vec3 look = centre - transform.GetPosition();
    // Flattened so the body turns about the vertical axis only and stays upright; the rotation
    // controller below gets the centre with its height.
    look.y = 0.0f;
    // A centre straight above or below leaves no horizontal direction to build a rotation from, so
    // the current one is kept.
    if (glm::length(look) > 1e-5f)
        transform.SetRotation(Engine::Math::LookRotation(look, glm::vec3(0.0f, 1.0f, 0.0f)));
    if (Controls::RotateController* rotation = _rotateController.Get())
        rotation->LookAt(centre);
}

namespace
{
// The registry grows its queries as the bots land; until it has them the
// player looks at the bots below it and blames nobody.
template <typename Holder> glm::vec3 CentreOf(const Holder& bots, glm::vec3 fallback)
{
    // The requires test depends on the template parameter, so a holder without this query still
    // compiles and takes the other branch.
    if constexpr (requires { bots.CenterPointOfBots(); })
    {
        return bots.CenterPointOfBots();
    }
    else
    {
        glm::vec3 sum(0.0f);
        int count = 0;
        // Averages active children only: bots at x 2 and 6 give 4, and an inactive one at 30
        // changes nothing. With none active the fallback is returned, which also avoids dividing
        // by zero.
        for (const Engine::Transform* child : bots.GetTransform().GetChildren())
            if (child->GetSceneObject().IsActiveInHierarchy())
            {
                sum += child->GetPosition();
                ++count;
            }
        return count == 0 ? fallback : sum / static_cast<float>(count);
    }
}

template <typename Holder> Engine::SceneObject* LastShooterOf(const Holder& bots)
{
    if constexpr (requires { bots.LastShooter(); })
        return bots.LastShooter();
    else
        return nullptr;
}
} // namespace

glm::vec3 PlayerBase::EnemiesCentre() const
{
    // A point ten units ahead stands in when there are no bots, so the player keeps facing the way
    // it already does.
    const glm::vec3 ahead = GetTransform().GetPosition() + GetTransform().Forward() * 10.0f;
    const Bots::BotsHolder* bots = Bots::BotsHolder::Instance.Get();
    return bots ? CentreOf(*bots, ahead) : ahead;
}

void PlayerBase::OnDie()
{
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
    {
        const Bots::BotsHolder* bots = Bots::BotsHolder::Instance.Get();
        // The shooter may be null, and the loss is reported all the same. Shutting down the
        // controls is left to the OnLose subscription.
        game->Lose(LoseCause::Killed, bots ? LastShooterOf(*bots) : nullptr);
    }
}

void PlayerBase::OnGameStart()
{
    if (Controls::RotateController* rotation = _rotateController.Get())
        rotation->Toggle(true);
}

void PlayerBase::DeactivateAll()
{
    if (Engine::SceneObject* point = controlPoint.Get())
        point->SetActive(false);
    if (PlayerReact* react = _react.Get())
        react->SwitchState(false);
    // Passing true also blocks later shots, where a plain stop would only end the current burst.
    if (PlayerShoot* shoot = _playerShoot.Get())
        shoot->StopShoot(true);
    if (Controls::RotateController* rotation = _rotateController.Get())
        rotation->Toggle(false);
}

int PlayerBase::UpgradeMoveSensivity(int increment)
{
    // The sensitivity methods answer zero when there is no rotation controller, so callers need no
    // check of their own.
    Controls::RotateController* rotation = _rotateController.Get();
    return rotation ? rotation->ChangeSensivity(increment) : 0;
}

int PlayerBase::GetMoveSensivity() const
{
    const Controls::RotateController* rotation = _rotateController.Get();
    return rotation ? rotation->Sensivity() : 0;
}

glm::vec2 PlayerBase::GetMoveSensivityLimits() const
{
    const Controls::RotateController* rotation = _rotateController.Get();
    return rotation ? rotation->SensivityLimits() : glm::vec2(0.0f);
}
} // namespace Player
