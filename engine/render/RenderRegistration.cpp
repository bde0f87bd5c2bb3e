// Drawables enter the render world while enabled and active.
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SkyBox.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"

namespace Engine
{
#define LONGSHOT_RENDER_REGISTRATION(Type)                                                                   \
    void Type::OnEnable()                                                                                    \
    {                                                                                                        \
        RenderWorld::Of(GetEngine()).Add(*this);                                                             \
    }                                                                                                        \
    void Type::OnDisable()                                                                                   \
    {                                                                                                        \
        RenderWorld::Of(GetEngine()).Remove(*this);                                                          \
    }

LONGSHOT_RENDER_REGISTRATION(MeshRenderer)
LONGSHOT_RENDER_REGISTRATION(SkinnedMeshRenderer)
LONGSHOT_RENDER_REGISTRATION(LineRenderer)
LONGSHOT_RENDER_REGISTRATION(TextMesh)
LONGSHOT_RENDER_REGISTRATION(SpriteRenderer)
LONGSHOT_RENDER_REGISTRATION(Outline)
LONGSHOT_RENDER_REGISTRATION(SkyBox)

#undef LONGSHOT_RENDER_REGISTRATION

void ParticleSystem::OnEnable()
{
    RenderWorld::Of(GetEngine()).Add(*this);
}
void ParticleSystem::OnDisable()
{
    RenderWorld::Of(GetEngine()).Remove(*this);
}
void TrailRenderer::OnEnable()
{
    RenderWorld::Of(GetEngine()).Add(*this);
}
void TrailRenderer::OnDisable()
{
    RenderWorld::Of(GetEngine()).Remove(*this);
    Clear();
}
} // namespace Engine
