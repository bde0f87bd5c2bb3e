/*
 * Copies one component's sun, ambient and fog values into the environment that belongs to the
 * engine's render world. The copy is made on enable and whenever Apply is called, so a field
 * edited later has no effect on the environment until Apply runs again.
 */
#include "engine/render/SceneLighting.h"

#include "engine/content/TypeRegistry.h"
#include "engine/render/RenderWorld.h"

namespace Engine
{
void SceneLighting::OnEnable()
{
    Apply();
}

void SceneLighting::Apply()
{
    Environment& env = RenderWorld::Of(GetEngine()).environment;
    env.sunDirection = sunDirection;
    env.sunColor = sunColor;
    env.ambientColor = ambientColor;
    env.fogColor = fogColor;
    env.fogStart = fogStart;
    env.fogEnd = fogEnd;
}

void SceneLighting::Describe(TypeBuilder<SceneLighting>& type)
{
    type.Name("SceneLighting")
        .Field("sunDirection", &SceneLighting::sunDirection)
        .Field("sunColor", &SceneLighting::sunColor)
        .Field("ambientColor", &SceneLighting::ambientColor)
        .Field("fogColor", &SceneLighting::fogColor)
        .Field("fogStart", &SceneLighting::fogStart)
        .Field("fogEnd", &SceneLighting::fogEnd);
}
} // namespace Engine
