/*
 * Points a bot's health bar at the main camera by adding that camera to the look-at constraint
 * once, at start; a camera that becomes the main one later is not picked up here.
 */
#include "game/bots/BotUI.h"

#include "engine/camera/Camera.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace Bots
{
void BotUI::Describe(Engine::TypeBuilder<BotUI>& type)
{
    type.Name("BotUI")
        .Field("healthBar", &BotUI::healthBar)
        .Field("lookAtConstraint", &BotUI::lookAtConstraint);
}

void BotUI::Start()
{
    Engine::LookAtConstraint* constraint = lookAtConstraint.Get();
    // A bar without a constraint is skipped silently; only a missing camera is logged.
    if (!constraint)
        return;
    Engine::Camera* camera = Engine::Camera::Main(GetEngine());
    if (!camera)
    {
        Engine::Log::Warning("BotUI '{}': no main camera for the health bar to face", GetName());
        return;
    }
    Engine::ConstraintSource source;
    source.sourceTransform = &camera->GetTransform();
    source.weight = 1.0f;
    constraint->AddSource(source);
}
} // namespace Bots
