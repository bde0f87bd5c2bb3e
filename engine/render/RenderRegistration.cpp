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
// Defines both hooks for a drawable whose class declares them. Inside the member function *this
// has the concrete type, so Add and Remove pick that type's own list in RenderWorld at compile
// time. The lists hold raw pointers, so each Add must be matched by a Remove before the component
// is destroyed.
#define LONGSHOT_RENDER_REGISTRATION(Type)                                                                   \
    void Type::OnEnable()                                                                                    \
    {                                                                                                        \
        RenderWorld::Of(GetEngine()).Add(*this);                                                             \
    }                                                                                                        \
    void Type::OnDisable()                                                                                   \
    {                                                                                                        \
        RenderWorld::Of(GetEngine()).Remove(*this);                                                          \
    }

// A class can be listed here only if RenderWorld.h has a List specialisation for it; without one,
// List<T> has no definition to link against.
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
    // Add ignores an object already in its list, so enabling twice does not enter it twice.
    RenderWorld::Of(GetEngine()).Add(*this);
}
void ParticleSystem::OnDisable()
{
    // Remove moves the last entry into the freed place, so list order changes and must not be
    // relied on. The particles, _playing and _time are left as they are.
    RenderWorld::Of(GetEngine()).Remove(*this);
}
void TrailRenderer::OnEnable()
{
    RenderWorld::Of(GetEngine()).Add(*this);
}
void TrailRenderer::OnDisable()
{
    RenderWorld::Of(GetEngine()).Remove(*this);
    // Drops the recorded points, so a trail enabled again elsewhere does not stretch a ribbon from
    // its old place to the new one.
    Clear();
}
} // namespace Engine

// Content fields of the render components.
#include "engine/content/TypeRegistry.h"
#include "engine/render/ModelViewport.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/UiParticleEmitter.h"

namespace Engine
{
// A free overload, since an enum cannot carry a static Describe as the component classes do. The
// strings are the names content uses for these values, so renaming one breaks content that uses
// it, while renaming only the enumerator does not.
void Describe(EnumBuilder<MeshKind>& type)
{
    type.Name("MeshKind")
        .Value("Box", MeshKind::Box)
        .Value("Sphere", MeshKind::Sphere)
        .Value("Capsule", MeshKind::Capsule)
        .Value("Cylinder", MeshKind::Cylinder)
        .Value("Plane", MeshKind::Plane)
        .Value("Cone", MeshKind::Cone)
        .Value("Car", MeshKind::Car)
        .Value("Barrel", MeshKind::Barrel)
        .Value("Quad", MeshKind::Quad);
}

// Each Field pairs a content name with a pointer to member, which gives the builder both the type
// and the place of the value. The name is a separate string, so renaming the member in C++ leaves
// content untouched as long as the string stays.
void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type)
{
    type.Name("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("center", &MeshRenderer::center)
        .Field("size", &MeshRenderer::size)
        .Field("lit", &MeshRenderer::lit);
}

// Describes a plain struct, not a component: it is the element type of SkinnedMeshRenderer::parts.
// Its shape is a MeshKind, so it shares the value names described above.
void SkinPart::Describe(TypeBuilder<SkinPart>& type)
{
    type.Name("SkinPart")
        .Field("bone", &SkinPart::bone)
        .Field("shape", &SkinPart::shape)
        .Field("offset", &SkinPart::offset)
        .Field("size", &SkinPart::size)
        .Field("color", &SkinPart::color);
}

// The bones list is left out because it is derived: OnCreate calls Bind, which looks up one
// transform per part from the bone names in parts, starting at rootBone.
void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& type)
{
    type.Name("SkinnedMeshRenderer")
        .Field("rootBone", &SkinnedMeshRenderer::rootBone)
        .Field("parts", &SkinnedMeshRenderer::parts);
}

// The last entry binds the content name maxParticles to the private _maxParticles, which is
// reachable because Describe is a member. This path does not go through SetMaxParticles; OnCreate
// reserves storage from whatever value the member holds by then. The playback state (_playing,
// _time, _emitDebt) is not described, as PlayOwn sets it.
void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type)
{
    type.Name("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("startLifetimeMin", &ParticleSystem::startLifetimeMin)
        .Field("startLifetimeMax", &ParticleSystem::startLifetimeMax)
        .Field("startSpeedMin", &ParticleSystem::startSpeedMin)
        .Field("startSpeedMax", &ParticleSystem::startSpeedMax)
        .Field("startSizeMin", &ParticleSystem::startSizeMin)
        .Field("startSizeMax", &ParticleSystem::startSizeMax)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("endSizeFactor", &ParticleSystem::endSizeFactor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("look", &ParticleSystem::look)
        .Field("maxParticles", &ParticleSystem::_maxParticles);
}

void LineRenderer::Describe(TypeBuilder<LineRenderer>& type)
{
    type.Name("LineRenderer")
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("loop", &LineRenderer::loop);
}

// Only settings are described; the recorded points are run-time state and stay out of content.
void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& type)
{
    type.Name("TrailRenderer")
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("maxPoints", &TrailRenderer::maxPoints);
}

// The sprite field is a name string, not a pointer to a sprite, so content refers to library
// sprites by name.
void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& type)
{
    type.Name("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("billboard", &SpriteRenderer::billboard);
}

void TextMesh::Describe(TypeBuilder<TextMesh>& type)
{
    type.Name("TextMesh")
        .Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color)
        .Field("outlineColor", &TextMesh::outlineColor)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("bold", &TextMesh::bold);
}

// ReferenceHeight is not a field: it is a compile-time constant shared by all outlines, so width
// means the same in each of them.
void Outline::Describe(TypeBuilder<Outline>& type)
{
    type.Name("Outline")
        .Field("color", &Outline::color)
        .Field("width", &Outline::width)
        .Field("skipTag", &Outline::skipTag);
}

void ModelViewport::Describe(TypeBuilder<ModelViewport>& type)
{
    type.Name("ModelViewport")
        .Field("fieldOfView", &ModelViewport::fieldOfView)
        .Field("margin", &ModelViewport::margin);
}

// The material is not described. The constructor creates one for each sky and sets its "_Rotation"
// to 0, so the turn of the sky is changed through the material at run time, while the colours come
// from these fields.
void SkyBox::Describe(TypeBuilder<SkyBox>& type)
{
    type.Name("SkyBox")
        .Field("topColor", &SkyBox::topColor)
        .Field("horizonColor", &SkyBox::horizonColor)
        .Field("groundColor", &SkyBox::groundColor)
        .Field("sunColor", &SkyBox::sunColor);
}

// hasAttractor is a field of its own because attractor has no value that means "unset": (0, 0) is
// a screen point too. The origin set by PlaceAtScreenPoint and the OnStopped event belong to run
// time and are not described.
void UiParticleEmitter::Describe(TypeBuilder<UiParticleEmitter>& type)
{
    type.Name("UiParticleEmitter")
        .Field("sprite", &UiParticleEmitter::sprite)
        .Field("color", &UiParticleEmitter::color)
        .Field("count", &UiParticleEmitter::count)
        .Field("lifetime", &UiParticleEmitter::lifetime)
        .Field("speed", &UiParticleEmitter::speed)
        .Field("size", &UiParticleEmitter::size)
        .Field("hasAttractor", &UiParticleEmitter::hasAttractor)
        .Field("attractor", &UiParticleEmitter::attractor);
}

// Lists component types only; SkinPart and MeshKind are described above but appear just as the
// types of fields. A new render component needs its own Describe and a line here. This list is
// separate from the hooks at the top: ModelViewport, UiParticleEmitter and SceneLighting are
// registered although RenderWorld keeps no list for them.
void RegisterRenderTypes(TypeRegistry& registry)
{
    registry.Register<MeshRenderer>();
    registry.Register<SkinnedMeshRenderer>();
    registry.Register<ParticleSystem>();
    registry.Register<LineRenderer>();
    registry.Register<TrailRenderer>();
    registry.Register<SpriteRenderer>();
    registry.Register<TextMesh>();
    registry.Register<Outline>();
    registry.Register<SkyBox>();
    registry.Register<ModelViewport>();
    registry.Register<UiParticleEmitter>();
    registry.Register<SceneLighting>();
}
} // namespace Engine
