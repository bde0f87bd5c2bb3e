#pragma once

#include "engine/content/FieldCodec.h"
#include "engine/render/ParticleSystem.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace SO
{
// One pooled effect: its particle template and how many instances are made
// before play so the first shots do not build any.
struct FxData
{
    Engine::TemplateRef<Engine::ParticleSystem> prefab;
    int pooledByDefaultCount = 0;

    static void Describe(Engine::TypeBuilder<FxData>& type);
};
} // namespace SO
