/*
 * Takes a car from the start of play to its end: it seats the bots and starts the route, lets the
 * bots out at the route's end, and on death sets off the blast and stops the car. Start hooks the
 * handlers to the game, explosible and health events, while the route's end is hooked by the first
 * ride. A blast on the explosible kills the health, and the health's death sets off the explosible
 * unless it has already exploded. The _hasPassengers flag links seating with death, deciding
 * whether the bots die with the car.
 */
#include "game/bots/CarController.h"

#include "engine/content/TypeRegistry.h"
#include "game/combat/BodyPart.h"
#include "game/progression/GameControl.h"

namespace Entities
{
void CarController::Seating::Describe(Engine::TypeBuilder<Seating>& type)
{
    type.Name("CarSeating")
        .Field("botPassenger", &Seating::botPassenger)
        .Field("seat", &Seating::seat)
        .Field("outPos", &Seating::outPos)
        .Field("seatPart", &Seating::seatPart);
}

void CarController::Describe(Engine::TypeBuilder<CarController>& type)
{
    type.Name("CarController")
        .Field("target", &CarController::target)
        .Field("seatings", &CarController::seatings)
        .Field("animator", &CarController::animator)
        .Field("explosible", &CarController::explosible);
}

void CarController::OnCreate()
{
    // The reaction does not look up a health of its own; it deals damage to the one handed over
    // here.
    _move = GetComponent<PathFollower>();
    _react = GetComponent<CarReact>();
    _health = GetComponent<EntityHealth>();
    _explosive = GetComponent<ExplosiveAoe>();
    if (CarReact* react = _react.Get())
        if (EntityHealth* health = _health.Get())
            react->Initialize(*health);
}

void CarController::Start()
{
    // A second Start would otherwise hook the same handlers twice.
    if (_subscribed)
        return;
    _subscribed = true;
    if (Controls::GameControl* control = Controls::GameControl::Instance.Get())
    {
        control->OnGameStart.Subscribe(this, &CarController::StartRide);
        // Kept because Instance may name another control by the time OnDestroy unsubscribes.
        _gameControl = control;
    }
    if (Explosible* blast = explosible.Get())
    {
        blast->OnExplode.Subscribe(this, &CarController::OnExplode);
        _listenedExplosible = blast;
    }
    if (EntityHealth* health = _health.Get())
    {
        health->OnDie.Subscribe(this, &CarController::OnDie);
        _listenedHealth = health;
    }
}

void CarController::OnDestroy()
{
    if (!_subscribed)
        return;
    _subscribed = false;
    if (Controls::GameControl* control = _gameControl.Get())
        control->OnGameStart.Unsubscribe(this, &CarController::StartRide);
    if (Explosible* blast = _listenedExplosible.Get())
        blast->OnExplode.Unsubscribe(this, &CarController::OnExplode);
    if (EntityHealth* health = _listenedHealth.Get())
        health->OnDie.Unsubscribe(this, &CarController::OnDie);
    if (PathFollower* route = _listenedRoute.Get())
        route->OnEnd.Unsubscribe(this, &CarController::OnRouteEnd);
}

void CarController::StartRide()
{
    // A car with no seatings does not start its route here, even if it has one.
    if (seatings.empty())
        return;
    TakePassengers(true);
    PathFollower* route = _move.Get();
    if (!route)
        return;
    route->StartMove();
    // A later StartRide restarts the move but keeps the single subscription to the route's end.
    if (!_listenedRoute)
    {
        route->OnEnd.Subscribe(this, &CarController::OnRouteEnd);
        _listenedRoute = route;
    }
}

void CarController::TakePassengers(bool into)
{
    Engine::SceneObject* body = target.Get();
    for (const Seating& seating : seatings)
    {
        Bots::BotBase* passenger = seating.botPassenger.Get();
        if (!passenger)
            return;
        if (into)
        {
            const Engine::SceneObject* seat = seating.seat.Get();
            const Engine::SceneObject* outPos = seating.outPos.Get();
            // With the body, seat or outPos missing, this bot is passed over and the loop goes on
            // to the next.
            if (body && seat && outPos)
                passenger->SitInTheCar(*body, *seat, *outPos, static_cast<int>(seating.seatPart));
        }
        else
            passenger->ExitCar(static_cast<int>(seating.seatPart));
    }
    // Cleared after unseating, so OnDie leaves alone the bots that got out.
    _hasPassengers = into;
    // Getting in and getting out set the same trigger.
    if (Engine::Animator* doors = animator.Get())
        doors->SetTrigger(DoorsTrigger);
}

void CarController::OnRouteEnd()
{
    TakePassengers(false);
}

void CarController::OnExplode(glm::vec3 /*origin*/)
{
    // The whole health goes at once, whatever is left of it, and the origin plays no part.
    if (EntityHealth* health = _health.Get())
        health->Die(BodyPart::Body);
}

glm::vec3 CarController::BlastCentre() const
{
    const Engine::SceneObject* body = target.Get();
    // Without a target body, the car's own position stands in.
    return body ? body->GetTransform().GetPosition() : GetTransform().GetPosition();
}

void CarController::OnDie()
{
    const glm::vec3 centre = BlastCentre();
    // This enables the blast component but does not explode it; its spheres open on a bullet or
    // when the explosible it listens to goes off.
    if (ExplosiveAoe* blast = _explosive.Get())
        blast->SwitchState(true);
    if (Explosible* receiver = explosible.Get(); receiver && !receiver->Exploded())
        receiver->Explode(centre);
    if (_hasPassengers)
    {
        // Cleared before the loop, so a repeated death does not explode the same bots again.
        _hasPassengers = false;
        for (const Seating& seating : seatings)
            if (Bots::BotBase* passenger = seating.botPassenger.Get())
                passenger->Explode(centre);
    }
    if (PathFollower* route = _move.Get())
        route->StopMove();
}
} // namespace Entities
