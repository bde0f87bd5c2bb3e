#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/bots/BotBase.h"
#include "game/bots/CarReact.h"
#include "game/bots/Direction.h"
#include "game/bots/Explosible.h"
#include "game/bots/ExplosiveAoe.h"
#include "game/bots/PathFollower.h"
#include "game/combat/EntityHealth.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Controls
{
class GameControl;
}

namespace Entities
{
// A car that drives its route from the start of play with bots seated, lets
// them out where the route ends, and when its health runs out (or a blast
// reaches it) explodes, killing whoever still sits in it. Its health, route,
// hit reaction and blast are the components beside it.
class CarController : public Engine::Component
{
public:
    // One seat, in the order the seats are filled and emptied.
    struct Seating
    {
        static void Describe(Engine::TypeBuilder<Seating>& type);

        // Empty for a free seat; seats after a free one are never used.
        Engine::Ref<Bots::BotBase> botPassenger;
        // What the seated bot turns to face.
        Engine::Ref<Engine::SceneObject> seat;
        // Its local position in the car is where the bot sits.
        Engine::Ref<Engine::SceneObject> outPos;
        Direction seatPart = Direction::Left;
    };

    static void Describe(Engine::TypeBuilder<CarController>& type);

    static constexpr const char* DoorsTrigger = "OpenClose";

    // The car body: the seated bots ride below it and the car blows up at it.
    Engine::Ref<Engine::SceneObject> target;
    std::vector<Seating> seatings;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Explosible> explosible;

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    // Seats (into) or unseats every passenger in seat order, then works the
    // doors; a free seat stops it before any later seat and the doors.
    void TakePassengers(bool into);

    bool HasPassengers() const { return _hasPassengers; }
    PathFollower* Move() const { return _move.Get(); }
    CarReact* React() const { return _react.Get(); }
    EntityHealth* Health() const { return _health.Get(); }

private:
    void StartRide();
    void OnRouteEnd();
    void OnExplode(glm::vec3 origin);
    void OnDie();
    glm::vec3 BlastCentre() const;

    Engine::Ref<PathFollower> _move;
    Engine::Ref<CarReact> _react;
    Engine::Ref<EntityHealth> _health;
    Engine::Ref<ExplosiveAoe> _explosive;
    bool _hasPassengers = false;

    // What Start and the ride subscribed to, so OnDestroy removes exactly those.
    bool _subscribed = false;
    Engine::Ref<Controls::GameControl> _gameControl;
    Engine::Ref<Explosible> _listenedExplosible;
    Engine::Ref<EntityHealth> _listenedHealth;
    Engine::Ref<PathFollower> _listenedRoute;
};
} // namespace Entities
