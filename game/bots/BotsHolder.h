#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/bots/BotType.h"
#include "game/combat/BodyPart.h"
#include "game/common/SceneSingleton.h"

#include <array>
#include <glm/vec3.hpp>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Bots
{
class BotBase;

// The level's registry of bots. It gathers every bot below it once, when the
// level is built, and turns their deaths, hits, shots and escapes into the
// level's bookkeeping: dead and total counts per kind, head shots, the enemy
// that fired last, dropped keys, the two losses a bot can cause (a citizen
// killed, a carrier escaped), the signal that every enemy is down, and the
// outline on the last enemy standing.
class BotsHolder : public Helpers::SceneSingleton<BotsHolder>
{
public:
    static void Describe(Engine::TypeBuilder<BotsHolder>& type);

    // A bot that is not a citizen died: its kind and how many of that kind
    // are dead now, this one included.
    Engine::Event<BotType, int> OnBotDie;
    // The last enemy died: the number of citizens of the level, dead or alive.
    Engine::Event<int> OnCitizensSaved;

    // The kinds that count as enemies; every kind but Citizen.
    static std::array<BotType, 3> EnemiesTypes()
    {
        return {BotType::Boss, BotType::Suitcase, BotType::Enemy};
    }
    static bool IsEnemyType(BotType type);

    // The turning root of the enemy that fired last; null until one fires.
    Engine::SceneObject* LastShooter() const { return _lastShooter.Get(); }
    int HeadShots() const { return _headShots; }
    void CountHeadShot() { ++_headShots; }

    // Bots of that kind, dead or alive.
    int TotalCountOfType(BotType type) const;
    int TotalEnemiesCount() const;
    // The mean of every bot's centre point, the dead included; the holder's
    // own position when the level has no bots.
    glm::vec3 CenterPointOfBots() const;
    // The bots of the level in hierarchy order, fixed when the level is built.
    const std::vector<Engine::Ref<BotBase>>& Bots() const { return _bots; }

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

private:
    int DeadCountOfType(BotType type) const;
    int DeadEnemiesCount() const;
    bool IsDead(const Engine::Ref<BotBase>& bot) const;
    BotType TypeAt(std::size_t index) const;

    void Listen(std::size_t index);
    void OnBotAttacked(BodyPart bodyPart);
    void OnEnemyShoot(Engine::SceneObject* shooter);
    void OnSuitcaseEscaped(Engine::SceneObject* target);
    void BotDie(std::size_t index);
    void FocusLastEnemy();

    std::vector<Engine::Ref<BotBase>> _bots;
    // Kinds as they were when the level was built, so the totals hold even
    // if a bot is destroyed during play.
    std::vector<BotType> _types;
    std::vector<Engine::Connection> _connections;
    Engine::Ref<Engine::SceneObject> _lastShooter;
    int _headShots = 0;
    bool _subscribed = false;
};
} // namespace Bots
