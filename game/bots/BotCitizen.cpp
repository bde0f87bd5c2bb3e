/*
 * Extends the alert, death and end-of-level handling of the base bot: each runs the base step
 * first and then stops the help effect, if there is one.
 */
#include "game/bots/BotCitizen.h"

#include "engine/content/TypeRegistry.h"

namespace Bots
{
void BotCitizen::Describe(Engine::TypeBuilder<BotCitizen>& type)
{
    type.Name("BotCitizen").Base<BotBase>().Field("helpFX", &BotCitizen::helpFX);
}

void BotCitizen::OnReactZoneTriggered()
{
    BotBase::OnReactZoneTriggered();
    StopHelp();
}

void BotCitizen::OnDie()
{
    BotBase::OnDie();
    StopHelp();
}

void BotCitizen::StopAll()
{
    BotBase::StopAll();
    StopHelp();
}

void BotCitizen::StopHelp()
{
    if (Engine::ParticleSystem* help = helpFX.Get())
        help->Stop();
}
} // namespace Bots
