/*
 * Collects the bots at creation into two parallel lists, references and kinds, and subscribes to
 * their events at start. A death report carries the bot's index, which finds both the bot and its
 * recorded kind. No dead counter is stored: the counts are taken anew from the health states when
 * a bot that is not a citizen dies, and they decide between the victory signal and the focus on
 * the last enemy. Losses and keys are passed on to the game control if there is one.
 */
#include "game/bots/BotsHolder.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "game/bots/BotBase.h"
#include "game/bots/EnemyBase.h"
#include "game/bots/EnemyShoot.h"
#include "game/bots/EnemySuitcase.h"
#include "game/bots/KeyEnemy.h"
#include "game/progression/GameControl.h"

#include <algorithm>

namespace Bots
{
namespace
{
glm::vec3 CentreOf(const BotBase& bot)
{
    const Engine::SceneObject* centre = bot.centerPoint.Get();
    return centre ? centre->GetTransform().GetPosition() : bot.GetTransform().GetPosition();
}

// What the lose camera turns to: the bot's body, else the bot itself.
Engine::SceneObject& BodyOf(BotBase& bot)
{
    if (Entities::Character* body = bot.character.Get())
        return body->GetSceneObject();
    return bot.GetSceneObject();
}
} // namespace

void BotsHolder::Describe(Engine::TypeBuilder<BotsHolder>& type)
{
    // No fields are registered, because the holder gathers its state from the scene at run time.
    type.Name("BotsHolder");
}

bool BotsHolder::IsEnemyType(BotType type)
{
    const auto kinds = EnemiesTypes();
    return std::find(kinds.begin(), kinds.end(), type) != kinds.end();
}

void BotsHolder::OnCreate()
{
    SceneSingleton<BotsHolder>::OnCreate();
    // Only the bots active now belong to the level; one switched on later
    // is never counted.
    _bots.clear();
    _types.clear();
    for (BotBase* bot : GetComponentsInChildren<BotBase>())
    {
        // Both lists grow together, so one index means the same bot in each; Listen, BotDie and
        // the dead counts rely on this.
        _bots.emplace_back(bot);
        _types.push_back(bot->type);
    }
}

void BotsHolder::Start()
{
    // Subscribing twice would handle each report twice, for example counting one head shot as two.
    if (_subscribed)
        return;
    _subscribed = true;
    // Four is the most connections Listen adds for one bot: shot, escape, death and hit.
    _connections.reserve(_bots.size() * 4);
    for (std::size_t i = 0; i < _bots.size(); ++i)
        Listen(i);
}

void BotsHolder::Listen(std::size_t index)
{
    BotBase* bot = _bots[index].Get();
    if (!bot)
        return;
    if (auto* enemy = dynamic_cast<EnemyBase*>(bot))
    {
        if (EnemyShoot* shoot = enemy->Shoot())
            _connections.push_back(
                shoot->OnShoot.Subscribe([this](Engine::SceneObject* shooter) { OnEnemyShoot(shooter); }));
    }
    if (auto* carrier = dynamic_cast<EnemySuitcase*>(bot))
        _connections.push_back(
            carrier->OnEscaped.Subscribe([this](Engine::SceneObject* target) { OnSuitcaseEscaped(target); }));
    if (BotHealth* health = bot->Health())
        _connections.push_back(health->OnDie.Subscribe([this, index] { BotDie(index); }));
    else
        Engine::Log::Warning("BotsHolder: bot \"{}\" has no health; its death will never be counted",
                             bot->GetSceneObject().GetName());
    if (BotReact* react = bot->React())
        _connections.push_back(
            react->OnAttackedBody.Subscribe([this](BodyPart part) { OnBotAttacked(part); }));
}

void BotsHolder::OnDestroy()
{
    // The callbacks hold a plain pointer to this holder, so they must be disconnected before it
    // goes away.
    for (Engine::Connection& connection : _connections)
        connection.Disconnect();
    _connections.clear();
    _subscribed = false;
}

// --- counts ---

BotType BotsHolder::TypeAt(std::size_t index) const
{
    return _types[index];
}

bool BotsHolder::IsDead(const Engine::Ref<BotBase>& bot) const
{
    // A bot destroyed during play can no longer be brought down, so it
    // counts as down; otherwise the level could never be finished.
    const BotBase* alive = bot.Get();
    if (!alive)
        return true;
    const BotHealth* health = alive->Health();
    // A bot without health counts as alive for as long as it exists.
    return health && health->IsDead();
}

int BotsHolder::TotalCountOfType(BotType type) const
{
    return static_cast<int>(std::count(_types.begin(), _types.end(), type));
}

int BotsHolder::TotalEnemiesCount() const
{
    return static_cast<int>(std::count_if(_types.begin(), _types.end(), IsEnemyType));
}

int BotsHolder::DeadCountOfType(BotType type) const
{
    int dead = 0;
    for (std::size_t i = 0; i < _bots.size(); ++i)
        if (TypeAt(i) == type && IsDead(_bots[i]))
            ++dead;
    return dead;
}

int BotsHolder::DeadEnemiesCount() const
{
    int dead = 0;
    for (std::size_t i = 0; i < _bots.size(); ++i)
        if (IsEnemyType(TypeAt(i)) && IsDead(_bots[i]))
            ++dead;
    return dead;
}

glm::vec3 BotsHolder::CenterPointOfBots() const
{
    glm::vec3 sum(0.0f);
    int count = 0;
    // Destroyed bots are left out of both the sum and the count, so the mean stays true: with bots
    // at x 2 and 6 and a third destroyed, the result is x 4.
    for (const Engine::Ref<BotBase>& bot : _bots)
        if (const BotBase* present = bot.Get())
        {
            sum += CentreOf(*present);
            ++count;
        }
    if (count == 0)
    {
        Engine::Log::Warning("BotsHolder: the level has no bots to find the centre of");
        return GetTransform().GetPosition();
    }
    return sum / static_cast<float>(count);
}

// --- what the bots report ---

void BotsHolder::OnBotAttacked(BodyPart bodyPart)
{
    if (bodyPart == BodyPart::Head)
        ++_headShots;
}

void BotsHolder::OnEnemyShoot(Engine::SceneObject* shooter)
{
    _lastShooter = shooter;
}

void BotsHolder::OnSuitcaseEscaped(Engine::SceneObject* target)
{
    if (Controls::GameControl* control = Controls::GameControl::Instance.Get())
        control->Lose(LoseCause::SuitcaseEscaped, target);
}

void BotsHolder::BotDie(std::size_t index)
{
    BotBase* bot = _bots[index].Get();
    if (!bot)
        return;
    Controls::GameControl* control = Controls::GameControl::Instance.Get();
    const BotType type = TypeAt(index);
    // A dead citizen ends here: it reports the loss but raises neither OnBotDie nor the victory
    // signal.
    if (type == BotType::Citizen)
    {
        if (control)
            control->Lose(LoseCause::CitizenDead, &BodyOf(*bot));
        return;
    }
    if (dynamic_cast<KeyEnemy*>(bot) && control)
        control->KeyCollect(CentreOf(*bot));

    // The bot that just died is included only if its health already answers IsDead when it raises
    // OnDie.
    const int dead = DeadEnemiesCount();
    const int total = TotalEnemiesCount();
    if (dead == total)
        OnCitizensSaved.Raise(TotalCountOfType(BotType::Citizen));
    // With three enemies, the second death gives dead 2 and total 3, so the remaining one gets the
    // focus. A level with a single enemy never focuses it.
    if (total > 1 && dead == total - 1)
        FocusLastEnemy();
    OnBotDie.Raise(type, DeadCountOfType(type));
}

void BotsHolder::FocusLastEnemy()
{
    for (std::size_t i = 0; i < _bots.size(); ++i)
        if (IsEnemyType(TypeAt(i)) && !IsDead(_bots[i]))
        {
            // IsDead answers true for a destroyed bot, so the reference is known to be live here.
            _bots[i]->Focus();
            return;
        }
}
} // namespace Bots
