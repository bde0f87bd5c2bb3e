#pragma once

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/bots/BotBase.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Bots
{
// A citizen the player must not harm: it calls for help until it is alerted
// (or dies), then runs its path if it has one.
class BotCitizen : public BotBase
{
public:
    static void Describe(Engine::TypeBuilder<BotCitizen>& type);

    Engine::Ref<Engine::ParticleSystem> helpFX;

    void OnReactZoneTriggered() override;
    void OnDie() override;
    void StopAll() override;

private:
    void StopHelp();
};
} // namespace Bots
