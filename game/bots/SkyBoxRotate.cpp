/*
 * Looks for a sky material in Start, then adds to an angle each frame and writes it to that
 * material. Without a material Update does nothing.
 */
#include "game/bots/SkyBoxRotate.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace Gameplay
{
void SkyBoxRotate::Describe(Engine::TypeBuilder<SkyBoxRotate>& type)
{
    type.Name("SkyBoxRotate")
        .Field("skyBox", &SkyBoxRotate::skyBox)
        .Field("rotationSpeed", &SkyBoxRotate::rotationSpeed);
}

void SkyBoxRotate::Start()
{
    if (skyboxMaterial)
        return;
    Engine::SkyBox* sky = skyBox.Get();
    if (!sky)
        sky = GetComponent<Engine::SkyBox>();
    if (!sky)
        sky = GetEngine().Scenes().FindObjectOfType<Engine::SkyBox>();
    if (sky)
        skyboxMaterial = sky->material;
    if (!skyboxMaterial)
        Engine::Log::Warning("SkyBoxRotate on '{}': no sky material to turn", GetName());
}

void SkyBoxRotate::Update()
{
    if (!skyboxMaterial)
        return;
    // Wrapping keeps the angle from growing without end and losing float precision: at speed 10
    // and a 0.1 s frame, 359.5 becomes 360.5 and wraps to 0.5.
    _currentRotation = std::clamp(
        Engine::Math::Repeat(_currentRotation + rotationSpeed * GetTime().deltaTime, 360.0f), 0.0f, 360.0f);
    skyboxMaterial->SetFloat("_Rotation", _currentRotation);
}
} // namespace Gameplay
