/*
 * Draws each frame with OpenGL: sky, meshes, world sprites, UI and model previews, in that order,
 * because later passes paint over earlier ones. Run takes the window size and calls Draw, which
 * gathers the scene's active components from the RenderWorld and the UiSystem into reused CPU
 * lists and streams those to the GPU. The passes share GL state such as the depth mask, depth test
 * and blending, so each depends on what the one before it left set. Sprites, text and plain shapes
 * sample a single atlas texture, which lets all world sprites go out in one draw call and the
 * whole UI in another. Initialise has to succeed before anything is drawn, and pixels can be read
 * back only after a first Draw.
 */
#include "engine/render/GlRenderer.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelViewport.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Shaders.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SkyBox.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UiAtlas.h"
#include "engine/render/UiParticleEmitter.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <algorithm>
#include <cmath>
#include <stb/stb_image_write.h>
#include <string>

namespace Engine
{
namespace
{
// Puts the version line in front of the body, because GLSL wants it before any other code; the
// bodies in Shaders must not carry one of their own. Returns 0, which GL never uses as a shader
// name, after logging the compiler's message.
unsigned Compile(GLenum type, const char* body)
{
    const std::string source = std::string("#version 330 core\n") + body;
    unsigned shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        // A message longer than the buffer is cut off; GL still ends it with a zero byte.
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("renderer: shader did not compile: {}", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds a program from two shader bodies, or returns 0 with the reason logged here or in Compile.
unsigned Link(const char* vertex, const char* fragment)
{
    unsigned vs = Compile(GL_VERTEX_SHADER, vertex);
    unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs)
        return 0;
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion, so the program keeps working and the shader
    // is freed together with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[1024];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("renderer: shader program did not link: {}", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Looks the name up on every call. A name the linked program does not use gives -1, which the
// glUniform calls ignore without an error, so a misspelt uniform shows up only as a wrong picture.
GLint Uniform(unsigned program, const char* name)
{
    return glGetUniformLocation(program, name);
}

glm::vec3 Rgb(glm::vec4 c)
{
    return {c.x, c.y, c.z};
}

// A default view for scenes with no camera yet: standing at the origin, eyes
// at 1.7 m, looking along +z.
RenderView DefaultView(float aspect)
{
    RenderView v;
    // The eye stands six units behind the origin and looks slightly down: the target is 0.7 lower
    // over 16 units of depth.
    v.eye = {0.0f, 1.7f, -6.0f};
    v.view = glm::lookAtLH(v.eye, glm::vec3(0.0f, 1.0f, 10.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    // LH makes +z the forward direction and NO maps depth to -1..1, the range OpenGL clips to by
    // default; other glm variants would flip the scene or waste half the depth range.
    v.projection = glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.1f, 500.0f);
    v.valid = true;
    return v;
}

// Climbs from the bone to the outline's own object, testing both ends, so a tag anywhere on that
// path keeps the part out of the outline. An empty tag matches nothing, and the climb stops at the
// outline so that tags higher up do not count.
bool UnderSkippedTag(const Transform& t, const Transform& outlineRoot, const std::string& tag)
{
    for (const Transform* p = &t; p; p = p->GetParent())
    {
        if (!tag.empty() && p->GetSceneObject().CompareTag(tag))
            return true;
        if (p == &outlineRoot)
            break;
    }
    return false;
}
} // namespace

// The sprite library comes before the atlas built from it, and the atlas before Initialise, which
// uploads its pixels. When Initialise fails the object still exists, but Run and ReadPixels do
// nothing.
GlRenderer::GlRenderer(Window* window) : _window(window)
{
    _sprites = std::make_unique<SpriteLibrary>();
    _atlas = std::make_unique<UiAtlas>(*_sprites);
    _ready = Initialise();
    for (auto* lists : {&_plain, &_outlined, &_hulls})
        for (auto& l : *lists)
            l.reserve(256);
    // Room for a typical frame up front; the lists are cleared rather than freed between frames,
    // so they seldom allocate again.
    _spriteVertices.reserve(16384);
    _uiVertices.reserve(16384);
    _outlineMembers.reserve(256);
    _lines.reserve(32);
}

// The delete calls need the GL context to be current still, so the renderer has to go before the
// window that holds the context.
GlRenderer::~GlRenderer()
{
    if (!_ready)
        return;
    for (auto& m : _meshes)
    {
        glDeleteBuffers(1, &m.vbo);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteBuffers(1, &_instanceVbo);
    glDeleteBuffers(1, &_spriteVbo);
    glDeleteBuffers(1, &_uiVbo);
    glDeleteVertexArrays(1, &_spriteVao);
    glDeleteVertexArrays(1, &_uiVao);
    glDeleteVertexArrays(1, &_skyVao);
    glDeleteTextures(1, &_atlasTexture);
    for (unsigned p : {_meshProgram, _skyProgram, _spriteProgram, _uiProgram})
        glDeleteProgram(p);
}

// Creates the programs, the vertex layouts and the atlas texture, once. The attribute numbers used
// here have to match the input locations of the shaders.
bool GlRenderer::Initialise()
{
    _meshProgram = Link(Shaders::MeshVertex, Shaders::MeshFragment);
    _skyProgram = Link(Shaders::SkyVertex, Shaders::SkyFragment);
    _spriteProgram = Link(Shaders::SpriteVertex, Shaders::SpriteFragment);
    _uiProgram = Link(Shaders::UiVertex, Shaders::UiFragment);
    if (!_meshProgram || !_skyProgram || !_spriteProgram || !_uiProgram)
        return false;

    // One buffer carries the instances of every mesh kind. It must exist before the loop, because
    // each mesh's vertex array records it as the source of attributes 1 to 6.
    glGenBuffers(1, &_instanceVbo);
    for (int k = 0; k < MeshKindCount; ++k)
    {
        // The kind's enum value is the index here and in the instance lists, so kinds must run
        // from 0 to MeshKindCount - 1 without gaps.
        MeshBuffer& m = _meshes[static_cast<std::size_t>(k)];
        const std::vector<glm::vec3> triangles = MeshBuilder::Build(static_cast<MeshKind>(k));
        m.vertexCount = static_cast<int>(triangles.size());
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(glm::vec3)),
                     triangles.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
        // An attribute remembers the buffer that is bound when its pointer is set, so position
        // stays with the mesh's own buffer while everything below reads from the instance buffer.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        for (int c = 0; c < 4; ++c)
        {
            // A mat4 input takes four locations in a row, one per column: locations 1 to 4 read at
            // bytes 0, 16, 32 and 48. This relies on the matrix being the first member of
            // Instance.
            glEnableVertexAttribArray(1 + c);
            glVertexAttribPointer(1 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(sizeof(glm::vec4) * c));
            // A divisor of 1 moves the attribute on once per instance instead of once per vertex,
            // so all vertices of a copy share its matrix, colour and lighting flag.
            glVertexAttribDivisor(1 + c, 1);
        }
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, color)));
        glVertexAttribDivisor(5, 1);
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, lit)));
        glVertexAttribDivisor(6, 1);
    }

    // This array has no attributes at all. The core profile still refuses to draw without a bound
    // vertex array, and the sky's vertex shader has to make its three corners by itself.
    glGenVertexArrays(1, &_skyVao);

    glGenVertexArrays(1, &_spriteVao);
    glGenBuffers(1, &_spriteVbo);
    glBindVertexArray(_spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, _spriteVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex3),
                          reinterpret_cast<void*>(offsetof(Vertex3, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex3),
                          reinterpret_cast<void*>(offsetof(Vertex3, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex3),
                          reinterpret_cast<void*>(offsetof(Vertex3, color)));

    // UI positions have two components and are already in screen pixels when they are drawn, with
    // y going up from the bottom edge.
    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiVbo);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2),
                          reinterpret_cast<void*>(offsetof(Vertex2, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2),
                          reinterpret_cast<void*>(offsetof(Vertex2, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2),
                          reinterpret_cast<void*>(offsetof(Vertex2, color)));
    // Unbound so that later attribute calls cannot alter the UI layout by accident.
    glBindVertexArray(0);

    glGenTextures(1, &_atlasTexture);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    // Only level 0 is uploaded, and only here, so every glyph and sprite must be in the atlas by
    // now.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, UiAtlas::Size, UiAtlas::Size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 _atlas->Pixels().data());
    // The default minifying filter expects mipmaps; with a single level it would leave the texture
    // incomplete and unusable, so plain linear filtering is set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without clamping, filtering at the atlas's border would mix in texels from the opposite
    // side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GL holds an error until it is read, so this one check covers all the calls above. An error
    // left pending by earlier GL code would make it fail too.
    return glGetError() == GL_NO_ERROR;
}

// Draws one frame at the window's current size, or at the size of the last Draw when there is no
// window, and then hands it on.
void GlRenderer::Run(Engine& engine)
{
    if (!_ready)
        return;
    glm::ivec2 size = _window ? _window->DrawableSize() : _lastSize;
    // A window can report no drawable area, for example while minimised; Draw divides by the
    // height, so such frames are skipped.
    if (size.x <= 0 || size.y <= 0)
        return;
    UiSystem::Of(engine).screenSize = glm::vec2(size);
    Draw(engine, size);
    if (_window && present)
        _window->SwapBuffers();
    else
        // Nothing else hands the frame to the driver: without a swap its
        // queued commands and the buffers they hold pile up frame after frame.
        glFlush();
}

// Nothing to do here, since the GL objects are released in the destructor.
void GlRenderer::Shutdown(Engine&) {}

// Renders a whole frame at the given size, which must be positive. Callable without Run, in which
// case nothing is presented.
void GlRenderer::Draw(Engine& engine, glm::ivec2 size)
{
    // Stored first, because CollectMeshes derives the thinnest outline from it and ReadPixels
    // later uses it as the picture's size.
    _lastSize = size;
    _drawCalls = 0;
    _triangles = 0;
    RenderWorld& world = RenderWorld::Of(engine);
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    // The camera system writes the main camera's view into the render world;
    // it learns the window size here so that its aspect and viewport
    // conversions match what is drawn.
    CameraSystem::Of(engine).SetTargetSize(size.x, size.y);
    if (Camera* camera = Camera::Main(engine))
        camera->SetTargetSize(size.x, size.y);
    const RenderView view = world.view.valid ? world.view : DefaultView(aspect);
    // Matrices apply from right to left: world to camera, then camera to clip space.
    const glm::mat4 viewProjection = view.projection * view.view;

    glViewport(0, 0, size.x, size.y);
    const glm::vec4 fog = world.environment.fogColor;
    glClearColor(fog.x, fog.y, fog.z, 1.0f);
    // Clearing depth obeys the depth mask, so every pass that turns depth writing off has to turn
    // it on again, or the next frame would start with old depth values.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The sky goes first with depth off, so whatever follows simply paints over it.
    DrawSky(engine, viewProjection);
    CollectMeshes(engine, view);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both faces of every triangle are drawn, so the winding of the meshes and mirrored scales do
    // not matter. It also means an outline hull is drawn in full, and the body has to cover its
    // middle.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawInstances(_plain, viewProjection, view.eye, engine);
    // Outlines: the enlarged hull goes down without depth so that the body
    // drawn next covers its inside, leaving only the rim.
    glDepthMask(GL_FALSE);
    // Hulls are still tested against the plain meshes, so a nearer wall hides the rim. As they
    // write no depth, the bodies that follow cannot be rejected by their own larger hull.
    DrawInstances(_hulls, viewProjection, view.eye, engine);
    glDepthMask(GL_TRUE);
    DrawInstances(_outlined, viewProjection, view.eye, engine);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended quads are hidden by nearer meshes but write no depth themselves, so overlapping
    // particles do not cut holes into each other. They blend in the order they were added, not by
    // distance.
    glDepthMask(GL_FALSE);
    DrawWorldSprites(engine, viewProjection, view.eye);
    glDepthMask(GL_TRUE);

    glDisable(GL_DEPTH_TEST);
    // DrawUi fills this list while walking the canvases and DrawModelViewports uses it straight
    // after. The pointers are not meant to outlive the frame.
    _modelViewports.clear();
    DrawUi(engine, size, viewProjection);
    // The UI has been flushed as a whole by now, so a model preview covers any UI drawn in its
    // rectangle, whatever its place in the canvas.
    DrawModelViewports(engine, size);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Sets up opaque, depth-tested drawing for the previews, and afterwards returns the viewport to
// the full target.
void GlRenderer::DrawModelViewports(Engine& engine, glm::ivec2 size)
{
    if (_modelViewports.empty())
        return;
    glEnable(GL_DEPTH_TEST);
    // glClear ignores the viewport but respects the scissor box, so this is what limits each
    // preview's depth clear to its own rectangle.
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const ModelViewport* viewport : _modelViewports)
        DrawModelViewport(engine, *viewport, size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, size.x, size.y);
}

// Collects the mesh renderers below the viewport's object in that object's space, measures their
// common box and places a camera so that the box fills the UI rectangle. Skinned meshes are not
// collected. A missing RectTransform, a tiny rectangle, no meshes or a place off the screen draws
// nothing.
void GlRenderer::DrawModelViewport(Engine& engine, const ModelViewport& viewport, glm::ivec2 size)
{
    const auto* rect = viewport.GetSceneObject().GetComponent<RectTransform>();
    if (!rect)
        return;
    const Rect area = rect->GetScreenRect();
    const glm::mat4 toWorld = viewport.GetTransform().LocalToWorldMatrix();
    // A matrix with a zero scale has no inverse. The determinant is the product of the three axis
    // scales, so a uniform scale of 0.001 gives 1e-9 and passes, while 0.00001 gives 1e-15 and is
    // refused.
    if (std::fabs(glm::determinant(toWorld)) < 1e-12f || area.width < 1.0f || area.height < 1.0f)
        return;
    const glm::mat4 toViewport = glm::inverse(toWorld);

    for (auto& list : _previewModels)
        list.clear();
    // The bounds start inside out so that the first corner sets both. If no mesh is found they
    // stay that way, which the check after the walk uses.
    glm::vec3 low(1e30f), high(-1e30f);
    viewport.GetSceneObject().VisitHierarchy(
        [&](SceneObject& o)
        {
            const MeshRenderer* m = o.GetComponent<MeshRenderer>();
            if (!m || !m->IsActiveAndEnabled())
                return true;
            // Read from the right: size the unit mesh, shift it by its centre, place it in the
            // world, then bring it into the viewport's space. The viewport's own position and
            // rotation thereby cancel out.
            const glm::mat4 model = toViewport * m->GetTransform().LocalToWorldMatrix() *
                                    glm::translate(glm::mat4(1.0f), m->center) *
                                    glm::scale(glm::mat4(1.0f), m->size);
            // The lighting flag is fixed at 1 here, so previews are lit even when the renderer's
            // own lit setting is off.
            _previewModels[static_cast<std::size_t>(m->mesh)].push_back({model, m->color, 1.0f, {}});
            // The box around the unit mesh, in the viewport's space.
            for (int corner = 0; corner < 8; ++corner)
            {
                // The three bits of the counter choose the sign on each axis: corner 5 is binary
                // 101 and gives (0.5, -0.5, 0.5). Transforming all eight corners keeps the box
                // right for rotated models.
                const glm::vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                      (corner & 4) ? 0.5f : -0.5f);
                const glm::vec3 p = glm::vec3(model * glm::vec4(local, 1.0f));
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
            return true;
        },
        false);
    if (low.x > high.x)
        return;

    // Frame the models' box from in front: its width or its height fills the
    // rectangle, whichever meets the edge first.
    const glm::vec3 centre = (low + high) * 0.5f;
    // A flat or single-point model would have a zero extent; the floor keeps the box and its
    // radius above zero.
    const glm::vec3 half = glm::max((high - low) * 0.5f, glm::vec3(1e-3f));
    const float radius = glm::length(half);
    const float aspect = area.width / area.height;
    const float halfFov = glm::radians(viewport.fieldOfView) * 0.5f;
    const float tanHalf = std::tan(halfFov);
    // With a 60 degree field of view tanHalf is about 0.577. For half extents of 1 and an aspect
    // of 2, the height needs 1.732 and the width 0.866, so the height decides. Adding half.z
    // measures from the front of the box, not its centre: 2.732 at a margin of 1.
    const float distance = std::max(half.y / tanHalf, half.x / (tanHalf * aspect)) * viewport.margin + half.z;
    const glm::vec3 eye = centre - glm::vec3(0.0f, 0.0f, distance);
    const glm::mat4 view = glm::lookAtLH(eye, centre, glm::vec3(0.0f, 1.0f, 0.0f));
    // The depth range spans two radii to either side of the centre. In the example above the
    // radius is 1.732, so the near plane would fall at -0.732 and is raised to 0.01, as a
    // perspective needs a positive one; the far plane lies at 6.196.
    const glm::mat4 projection = glm::perspectiveLH_NO(
        halfFov * 2.0f, aspect, std::max(distance - radius * 2.0f, 0.01f), distance + radius * 2.0f);

    // No flip is needed: the UI's y goes up from the bottom edge, as glViewport and glScissor
    // count it.
    const int x = static_cast<int>(std::floor(area.x));
    const int y = static_cast<int>(std::floor(area.y));
    const int w = static_cast<int>(std::ceil(area.width));
    const int h = static_cast<int>(std::ceil(area.height));
    if (x >= size.x || y >= size.y || x + w <= 0 || y + h <= 0)
        return;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    // Depth from the level or from an earlier preview would hide parts of the model. Colour is not
    // cleared, so the UI behind shows around it.
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawInstances(_previewModels, projection * view, eye, engine, true);
}

// Uses the last active SkyBox in the list when there are several, and the built-in colours when
// there is none.
void GlRenderer::DrawSky(Engine& engine, const glm::mat4& viewProjection)
{
    RenderWorld& world = RenderWorld::Of(engine);
    SkyBox* sky = nullptr;
    for (SkyBox* s : world.List<SkyBox>())
        if (s->IsActiveAndEnabled())
            sky = s;
    // The default sky of a scene that has none of its own.
    static const glm::vec4 defaultTop{0.35f, 0.62f, 0.95f, 1.0f}, defaultHorizon{0.85f, 0.92f, 1.0f, 1.0f},
        defaultGround{0.55f, 0.6f, 0.55f, 1.0f}, defaultSun{1.0f, 0.95f, 0.8f, 1.0f};
    const glm::vec4 top = sky ? sky->topColor : defaultTop;
    const glm::vec4 horizon = sky ? sky->horizonColor : defaultHorizon;
    const glm::vec4 ground = sky ? sky->groundColor : defaultGround;
    const glm::vec4 sun = sky ? sky->sunColor : defaultSun;
    const float rotation = sky ? sky->Rotation() : 0.0f;

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(_skyProgram);
    // The inverse takes clip-space positions back to the world, so the sky follows the camera
    // without any geometry of its own.
    glUniformMatrix4fv(Uniform(_skyProgram, "uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(viewProjection)));
    glUniform1f(Uniform(_skyProgram, "uRotation"), rotation);
    glUniform3fv(Uniform(_skyProgram, "uTop"), 1, glm::value_ptr(Rgb(top)));
    glUniform3fv(Uniform(_skyProgram, "uHorizon"), 1, glm::value_ptr(Rgb(horizon)));
    glUniform3fv(Uniform(_skyProgram, "uGround"), 1, glm::value_ptr(Rgb(ground)));
    glUniform3fv(Uniform(_skyProgram, "uSun"), 1, glm::value_ptr(Rgb(sun)));
    // The sun direction must not be zero, since normalising a zero vector yields NaN.
    glUniform3fv(Uniform(_skyProgram, "uSunDirection"), 1,
                 glm::value_ptr(glm::normalize(world.environment.sunDirection)));
    glBindVertexArray(_skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_drawCalls;
    _triangles += 1;
    // Only the depth mask is put back; the depth test stays off until Draw enables it for the
    // meshes.
    glDepthMask(GL_TRUE);
}

// Sorts everything solid into three sets of per-kind lists: plain meshes, outlined bodies, and the
// enlarged hulls behind those bodies. Needs _lastSize from this frame's Draw.
void GlRenderer::CollectMeshes(Engine& engine, const RenderView& view)
{
    RenderWorld& world = RenderWorld::Of(engine);
    for (auto* lists : {&_plain, &_outlined, &_hulls})
        for (auto& l : *lists)
            l.clear();

    // Which mesh renderers wear an outline, and in which colour.
    _outlineMembers.clear();
    for (Outline* outline : world.List<Outline>())
    {
        if (!outline->IsActiveAndEnabled())
            continue;
        outline->GetSceneObject().VisitHierarchy(
            [&](SceneObject& o)
            {
                // An object with the skip tag is left out before its own mesh renderer is looked
                // at.
                if (!outline->skipTag.empty() && o.CompareTag(outline->skipTag))
                    return false;
                if (const MeshRenderer* m = o.GetComponent<MeshRenderer>())
                    _outlineMembers.push_back(m);
                return true;
            },
            false);
    }
    // Sorted so that the mesh loop can test membership by binary search. A renderer listed twice,
    // through nested outlines, does no harm.
    std::sort(_outlineMembers.begin(), _outlineMembers.end());

    // World units per pixel at unit distance, for rims of a fixed width on screen.
    const float viewHeightPerDistance = 2.0f * std::tan(glm::radians(view.fieldOfView) * 0.5f);
    // Rim widths are worked out as fractions of the screen's height, and this is the share of one
    // pixel: 1/720 on 720 rows. The max avoids a division by zero.
    const float onePixel = 1.0f / static_cast<float>(std::max(1, _lastSize.y));
    auto hullOf = [&](const glm::mat4& model, glm::vec3 size, const Outline& outline)
    {
        // The fourth column of the matrix is the mesh's position. The rim grows with this distance
        // to make up for perspective, so it looks equally wide near and far.
        const float distance = glm::distance(glm::vec3(model[3]), view.eye);
        // The rim never gets thinner than one pixel, which would make it flicker or vanish on
        // small targets.
        const float fraction = std::max(outline.width / Outline::ReferenceHeight, onePixel);
        // The last two factors give the height of the world visible at that distance. At 60
        // degrees and 10 units it is 11.55, so a fraction of 0.005 makes a rim 0.058 units wide.
        const float width = fraction * viewHeightPerDistance * distance;
        // Twice the width, because the rim shows on both sides, and divided by the size, because a
        // scale is relative. A size of 2 with a rim of 0.05 gives 1.05, hence 2.1 in total. The
        // floor of 0.01 keeps a flat axis from dividing by zero.
        glm::vec3 grow = glm::vec3(1.0f) + glm::vec3(2.0f * width) / glm::max(size, glm::vec3(0.01f));
        return model * glm::scale(glm::mat4(1.0f), grow);
    };

    // Layers the main camera leaves out (the menus' model previews) are not
    // drawn into the level.
    const Camera* main = Camera::Main(engine);
    // Without a main camera every layer bit is set and nothing is culled.
    const unsigned drawn = main ? static_cast<unsigned>(main->cullingMask) : ~0u;
    // Layer 3 tests bit value 8. Masking with 31 keeps the shift inside the 32 bits, where a
    // larger one would be undefined.
    auto culled = [drawn](const Component& c)
    { return (drawn & (1u << static_cast<unsigned>(c.GetSceneObject().GetLayer() & 31))) == 0; };

    for (MeshRenderer* m : world.List<MeshRenderer>())
    {
        if (!m->IsActiveAndEnabled() || culled(*m))
            continue;
        const glm::mat4 model = m->GetTransform().LocalToWorldMatrix() *
                                glm::translate(glm::mat4(1.0f), m->center) *
                                glm::scale(glm::mat4(1.0f), m->size);
        const auto kind = static_cast<std::size_t>(m->mesh);
        const Instance instance{model, m->color, m->lit ? 1.0f : 0.0f, {}};
        if (std::binary_search(_outlineMembers.begin(), _outlineMembers.end(), m))
        {
            _outlined[kind].push_back(instance);
            const Outline* outline = m->GetComponentInParent<Outline>();
            // The model matrix already holds the object's scale, so the size passed along has to
            // include it as well for the rim to come out in world units. The hull is unlit, giving
            // an even colour.
            if (outline)
                _hulls[kind].push_back({hullOf(model, m->size * m->GetTransform().GetLossyScale(), *outline),
                                        outline->color,
                                        0.0f,
                                        {}});
        }
        else
        {
            _plain[kind].push_back(instance);
        }
    }

    // A skinned mesh is drawn as rigid parts, each following one bone; no vertices are blended
    // between bones.
    for (SkinnedMeshRenderer* skin : world.List<SkinnedMeshRenderer>())
    {
        if (!skin->IsActiveAndEnabled() || culled(*skin))
            continue;
        const Outline* outline = skin->GetComponentInParent<Outline>();
        // A disabled outline counts as none, which sends the parts to the plain list.
        if (outline && !outline->IsActiveAndEnabled())
            outline = nullptr;
        // Parts and bones are paired by index; entries without a partner are ignored.
        for (std::size_t i = 0; i < skin->parts.size() && i < skin->bones.size(); ++i)
        {
            const Transform* bone = skin->bones[i].Get();
            // A bone reference may have become empty, and a bone that is switched off hides its
            // part.
            if (!bone || !bone->GetSceneObject().IsActiveInHierarchy())
                continue;
            const SkinPart& part = skin->parts[i];
            const glm::mat4 model = bone->LocalToWorldMatrix() *
                                    glm::translate(glm::mat4(1.0f), part.offset) *
                                    glm::scale(glm::mat4(1.0f), part.size);
            const auto kind = static_cast<std::size_t>(part.shape);
            const Instance instance{model, part.color, 1.0f, {}};
            if (outline && !UnderSkippedTag(*bone, outline->GetTransform(), outline->skipTag))
            {
                _outlined[kind].push_back(instance);
                _hulls[kind].push_back({hullOf(model, part.size, *outline), outline->color, 0.0f, {}});
            }
            else
            {
                _plain[kind].push_back(instance);
            }
        }
    }
}

// Makes one instanced draw call for each mesh kind that has entries. The caller sets depth,
// blending and viewport; preview swaps the level's light and fog for fixed ones.
void GlRenderer::DrawInstances(const InstanceLists& lists, const glm::mat4& viewProjection,
                               const glm::vec3& eye, Engine& engine, bool preview)
{
    const Environment& env = RenderWorld::Of(engine).environment;
    // The program and its uniforms are set when the first non-empty list turns up, so a call with
    // nothing to draw costs no GL work.
    bool bound = false;
    for (int k = 0; k < MeshKindCount; ++k)
    {
        const auto& list = lists[static_cast<std::size_t>(k)];
        if (list.empty())
            continue;
        if (!bound)
        {
            glUseProgram(_meshProgram);
            glUniformMatrix4fv(Uniform(_meshProgram, "uViewProjection"), 1, GL_FALSE,
                               glm::value_ptr(viewProjection));
            // A preview is lit like a shop shelf, from above left of the
            // viewer, whatever the level's sun does.
            const glm::vec3 sunDirection =
                preview ? glm::normalize(glm::vec3(0.45f, -0.6f, 0.65f)) : glm::normalize(env.sunDirection);
            const glm::vec3 sunColor = preview ? glm::vec3(1.0f, 0.97f, 0.92f) : Rgb(env.sunColor);
            // Previews keep at least 0.55 of ambient light per channel, so a dark level with 0.2
            // still shows its models clearly, while a brighter ambient is used as it is.
            const glm::vec3 ambient =
                preview ? glm::max(Rgb(env.ambientColor), glm::vec3(0.55f)) : Rgb(env.ambientColor);
            glUniform3fv(Uniform(_meshProgram, "uSunDirection"), 1, glm::value_ptr(sunDirection));
            glUniform3fv(Uniform(_meshProgram, "uSunColor"), 1, glm::value_ptr(sunColor));
            glUniform3fv(Uniform(_meshProgram, "uAmbient"), 1, glm::value_ptr(ambient));
            glUniform3fv(Uniform(_meshProgram, "uFogColor"), 1, glm::value_ptr(Rgb(env.fogColor)));
            // A preview floats in the menu, clear of the level's haze.
            if (!preview)
                glUniform2f(Uniform(_meshProgram, "uFogRange"), env.fogStart, env.fogEnd);
            else
                glUniform2f(Uniform(_meshProgram, "uFogRange"), 1.0e6f, 2.0e6f);
            glUniform3fv(Uniform(_meshProgram, "uEye"), 1, glm::value_ptr(eye));
            bound = true;
        }
        const MeshBuffer& mesh = _meshes[static_cast<std::size_t>(k)];
        glBindVertexArray(mesh.vao);
        // The vertex array remembers its attributes' buffers but not the GL_ARRAY_BUFFER binding,
        // so it has to be bound again for the upload.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        // Respecifying the whole store lets the driver hand out fresh memory while earlier draws
        // still read the old contents. This is what makes refilling one shared buffer between draw
        // calls work.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, static_cast<GLsizei>(list.size()));
        ++_drawCalls;
        // Widened before multiplying so that large counts do not overflow: 36 vertices and 100
        // instances count as 1200 triangles.
        _triangles += static_cast<long long>(mesh.vertexCount / 3) * static_cast<long long>(list.size());
    }
}

// Appends a square around c as two triangles that share a diagonal. right and up must be unit
// vectors for size to be the edge length.
void GlRenderer::AddBillboard(glm::vec3 c, float size, const glm::vec3& right, const glm::vec3& up, Rect uv,
                              glm::vec4 color)
{
    const glm::vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
    const Vertex3 a{c - r - u, uv.Min(), color}, b{c + r - u, {uv.Max().x, uv.Min().y}, color},
        d{c + r + u, uv.Max(), color}, e{c - r + u, {uv.Min().x, uv.Max().y}, color};
    _spriteVertices.insert(_spriteVertices.end(), {a, b, d, a, d, e});
}

// Appends one straight piece of a line or trail as a flat quad turned towards the eye, with its
// own width and colour at either end.
void GlRenderer::AddRibbon(glm::vec3 a, glm::vec3 b, float wa, float wb, glm::vec4 ca, glm::vec4 cb,
                           const glm::vec3& eye)
{
    const glm::vec3 along = b - a;
    // The cross product is perpendicular to both the segment and the line of sight from its
    // middle, which shows the ribbon's full width to the viewer.
    glm::vec3 side = glm::cross(along, eye - (a + b) * 0.5f);
    const float len = glm::length(side);
    // The product vanishes for a segment without length or one pointing straight at the eye. There
    // is no side to widen then, and normalising would divide by zero.
    if (len < 1e-6f)
        return;
    side /= len;
    const Rect uv = _atlas->SpriteUv("solid");
    // All four corners use the middle of the solid sprite, so filtering never reaches its
    // neighbours in the atlas.
    const glm::vec2 m = uv.Center();
    const Vertex3 p0{a - side * (wa * 0.5f), m, ca}, p1{a + side * (wa * 0.5f), m, ca},
        p2{b + side * (wb * 0.5f), m, cb}, p3{b - side * (wb * 0.5f), m, cb};
    _spriteVertices.insert(_spriteVertices.end(), {p0, p1, p2, p0, p2, p3});
}

// Gathers particles, sprites, lines and trails, in that order, into one vertex list and draws it
// with a single call. The order of gathering is also the order of blending.
void GlRenderer::DrawWorldSprites(Engine& engine, const glm::mat4& viewProjection, const glm::vec3& eye)
{
    RenderWorld& world = RenderWorld::Of(engine);
    _spriteVertices.clear();
    const glm::mat4 v = world.view.valid ? world.view.view : glm::mat4(1.0f);
    // The camera's right and up in world space, for quads that face it.
    const glm::vec3 right{v[0][0], v[1][0], v[2][0]};
    // glm indexes the column first, so these two pick the first and second rows of the view
    // matrix, which hold the camera's axes in world space. The identity used without a valid view
    // yields the world's x and y.
    const glm::vec3 up{v[0][1], v[1][1], v[2][1]};

    const Rect circle = _atlas->SpriteUv("circle");
    for (ParticleSystem* ps : world.List<ParticleSystem>())
    {
        if (!ps->IsActiveAndEnabled())
            continue;
        for (const Particle& p : ps->Particles())
        {
            // The share of its life the particle has spent, held to 0..1 so the size cannot run
            // past its end value.
            const float u = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            // The size runs in a straight line from full to endSizeFactor: with a factor of 0, a
            // particle halfway through its life is drawn at half size.
            AddBillboard(p.position, p.size * (1.0f + (ps->endSizeFactor - 1.0f) * u), right, up, circle,
                         p.color);
        }
    }
    for (SpriteRenderer* s : world.List<SpriteRenderer>())
    {
        if (!s->IsActiveAndEnabled())
            continue;
        const Transform& t = s->GetTransform();
        const glm::vec3 r = s->billboard ? right : t.Right();
        const glm::vec3 u = s->billboard ? up : t.Up();
        const Rect uv = _atlas->SpriteUv(s->sprite);
        const glm::vec3 c = t.GetPosition();
        // The object's scale sizes the quad too, so a sprite can be punched or shrunk like a mesh.
        const glm::vec3 scale = t.GetLossyScale();
        const glm::vec3 hx = r * (s->size.x * scale.x * 0.5f), hy = u * (s->size.y * scale.y * 0.5f);
        const Vertex3 a{c - hx - hy, uv.Min(), s->color}, b{c + hx - hy, {uv.Max().x, uv.Min().y}, s->color},
            d{c + hx + hy, uv.Max(), s->color}, e{c - hx + hy, {uv.Min().x, uv.Max().y}, s->color};
        _spriteVertices.insert(_spriteVertices.end(), {a, b, d, a, d, e});
    }
    for (LineRenderer* line : world.List<LineRenderer>())
    {
        if (!line->IsActiveAndEnabled() || line->PositionCount() < 2)
            continue;
        const int n = line->PositionCount();
        // Four points make three segments, or four when looped; the remainder below then joins the
        // last point, 3, back to point 0.
        const int segments = line->loop ? n : n - 1;
        for (int i = 0; i < segments; ++i)
        {
            // Width and colour advance by the same step per segment, whatever the segments'
            // lengths, and t1 of one equals t0 of the next, so neighbouring pieces meet without a
            // jump.
            const float t0 = static_cast<float>(i) / static_cast<float>(segments);
            const float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
            AddRibbon(line->WorldPosition(i), line->WorldPosition((i + 1) % n),
                      line->startWidth + (line->endWidth - line->startWidth) * t0,
                      line->startWidth + (line->endWidth - line->startWidth) * t1,
                      line->startColor + (line->endColor - line->startColor) * t0,
                      line->startColor + (line->endColor - line->startColor) * t1, eye);
        }
    }
    for (TrailRenderer* trail : world.List<TrailRenderer>())
    {
        if (!trail->IsActiveAndEnabled())
            continue;
        const auto& points = trail->Points();
        // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an
        // empty trail.
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
        {
            // A trail fades by age rather than by position: a new point has the start width and
            // colour, one as old as trail->time has the end ones. The floor guards against a time
            // of zero.
            const float a0 = std::clamp(points[i].age / std::max(trail->time, 1e-4f), 0.0f, 1.0f);
            const float a1 = std::clamp(points[i + 1].age / std::max(trail->time, 1e-4f), 0.0f, 1.0f);
            AddRibbon(points[i].position, points[i + 1].position,
                      trail->startWidth + (trail->endWidth - trail->startWidth) * a0,
                      trail->startWidth + (trail->endWidth - trail->startWidth) * a1,
                      trail->startColor + (trail->endColor - trail->startColor) * a0,
                      trail->startColor + (trail->endColor - trail->startColor) * a1, eye);
        }
    }
    if (_spriteVertices.empty())
        return;
    glUseProgram(_spriteProgram);
    glUniformMatrix4fv(Uniform(_spriteProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    // The sampler is given the number of the texture unit, not the texture's name.
    glUniform1i(Uniform(_spriteProgram, "uAtlas"), 0);
    glBindVertexArray(_spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, _spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_spriteVertices.size() * sizeof(Vertex3)),
                 _spriteVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_spriteVertices.size()));
    ++_drawCalls;
    _triangles += static_cast<long long>(_spriteVertices.size() / 3);
}

// Only appends to the list. Depth testing is off for the UI, so what is added later lies on top.
void GlRenderer::AddUiQuad(Rect r, Rect uv, glm::vec4 color)
{
    const Vertex2 a{r.Min(), uv.Min(), color}, b{{r.Max().x, r.Min().y}, {uv.Max().x, uv.Min().y}, color},
        c{r.Max(), uv.Max(), color}, d{{r.Min().x, r.Max().y}, {uv.Min().x, uv.Max().y}, color};
    _uiVertices.insert(_uiVertices.end(), {a, b, c, a, c, d});
}

// Moves the vertices from index first to the end of the list from the unrotated layout to their
// rotated place. It has to run right after an element's vertices were added, before those of
// another element follow.
void GlRenderer::TurnUiVertices(std::size_t first, const RectTransform::Placement& placed)
{
    if (!placed.rotated)
        return;
    for (std::size_t i = first; i < _uiVertices.size(); ++i)
        _uiVertices[i].position = placed.ToScreen(_uiVertices[i].position);
}

// Appends an image's quads inside r, laid out without rotation. The given alpha replaces that of
// the image's colour, and scale turns sprite border sizes into canvas units.
void GlRenderer::AddImage(const Image& image, float alpha, float scale, Rect r)
{
    glm::vec4 color = image.color;
    color.w = alpha;
    // The conditional yields a temporary string, which the reference keeps alive to the end of the
    // function.
    const std::string& name = image.sprite.empty() ? std::string("solid") : image.sprite;
    Rect uv = _atlas->SpriteUv(name);
    const Sprite* sprite = _atlas->FindSprite(name);

    // Shrinks the longer side of the rectangle and keeps its centre: a square sprite in a 200 by
    // 100 rectangle is drawn at 100 by 100.
    if (image.preserveAspect && sprite && sprite->height > 0)
    {
        const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        glm::vec2 size = r.Size();
        if (size.x / std::max(size.y, 1e-4f) > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        const glm::vec2 c = r.Center();
        r = Rect::FromMinMax(c - size * 0.5f, c + size * 0.5f);
    }

    if (image.type == ImageType::Filled)
    {
        const float fill = image.GetFillAmount();
        if (fill <= 0.0f)
            return;
        if (image.fillMethod == FillMethod::Radial360)
        {
            // A fan from the centre, starting at the top and going clockwise.
            const glm::vec2 c = r.Center(), h = r.Size() * 0.5f;
            const glm::vec2 uc = uv.Center(), uh = uv.Size() * 0.5f;
            // A full circle takes 32 triangles and a quarter 8; a very small fill still gets one.
            const int steps = std::max(1, static_cast<int>(std::ceil(fill * 32.0f)));
            const float total = fill * 6.2831853f;
            // With y going up, growing angles run anticlockwise, so clockwise needs the minus
            // sign. The start at 1.5707963, a quarter turn, is the top.
            const float dir = image.fillClockwise ? -1.0f : 1.0f;
            for (int i = 0; i < steps; ++i)
            {
                const float a0 = 1.5707963f + dir * total * static_cast<float>(i) / static_cast<float>(steps);
                const float a1 =
                    1.5707963f + dir * total * static_cast<float>(i + 1) / static_cast<float>(steps);
                // Square corners: push the rim out to the rectangle's edge.
                auto rim = [](float a)
                {
                    glm::vec2 d{std::cos(a), std::sin(a)};
                    // Dividing by the larger component puts the point on a square's edge: 45
                    // degrees gives (0.707, 0.707) and becomes (1, 1). At full fill the steps are
                    // 11.25 degrees apart, so each corner falls exactly on one.
                    return d / std::max(std::abs(d.x), std::abs(d.y));
                };
                const glm::vec2 d0 = rim(a0), d1 = rim(a1);
                _uiVertices.push_back({c, uc, color});
                _uiVertices.push_back({c + d0 * h, uc + d0 * uh, color});
                _uiVertices.push_back({c + d1 * h, uc + d1 * uh, color});
            }
            return;
        }
        // Keep the part of the rectangle (and of the picture) the fill covers.
        glm::vec2 lo = r.Min(), hi = r.Max(), ulo = uv.Min(), uhi = uv.Max();
        const int axis = image.fillMethod == FillMethod::Horizontal ? 0 : 1;
        // The same share is cut from the rectangle and from the picture, so the image is uncovered
        // and not squeezed: a fill of 0.25 shows a quarter of the sprite on 50 of 200 units.
        const float span = (hi[axis] - lo[axis]) * fill, uspan = (uhi[axis] - ulo[axis]) * fill;
        // Origin 0 keeps the left or bottom edge in place, any other value the right or top one.
        if (image.fillOrigin == 0)
        {
            hi[axis] = lo[axis] + span;
            uhi[axis] = ulo[axis] + uspan;
        }
        else
        {
            lo[axis] = hi[axis] - span;
            ulo[axis] = uhi[axis] - uspan;
        }
        AddUiQuad(Rect::FromMinMax(lo, hi), Rect::FromMinMax(ulo, uhi), color);
        return;
    }

    if (image.type == ImageType::Sliced && sprite && (sprite->border.x > 0.0f || sprite->border.y > 0.0f))
    {
        // Nine patches: the corners keep their size, edges and middle stretch.
        const glm::vec4 b = sprite->border;
        // The part of the atlas that one source pixel covers, for turning border pixels into
        // texture coordinates.
        const glm::vec2 texel =
            uv.Size() / glm::vec2(static_cast<float>(sprite->width), static_cast<float>(sprite->height));
        // The border holds left, bottom, right and top in x, y, z and w. Each side is held to half
        // the rectangle so opposite corners cannot overlap: borders of 20 in a width of 30 become
        // 15 each.
        float bl = std::min(b.x * scale, r.Width() * 0.5f), br = std::min(b.z * scale, r.Width() * 0.5f);
        float bb = std::min(b.y * scale, r.Height() * 0.5f), bt = std::min(b.w * scale, r.Height() * 0.5f);
        const float xs[4] = {r.Min().x, r.Min().x + bl, r.Max().x - br, r.Max().x};
        const float ys[4] = {r.Min().y, r.Min().y + bb, r.Max().y - bt, r.Max().y};
        // The texture cuts use the full, unscaled border, so a corner squeezed on screen still
        // shows its whole picture.
        const float us[4] = {uv.Min().x, uv.Min().x + b.x * texel.x, uv.Max().x - b.z * texel.x, uv.Max().x};
        const float vs[4] = {uv.Min().y, uv.Min().y + b.y * texel.y, uv.Max().y - b.w * texel.y, uv.Max().y};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                AddUiQuad(Rect::FromMinMax({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}),
                          Rect::FromMinMax({us[x], vs[y]}, {us[x + 1], vs[y + 1]}), color);
        return;
    }
    AddUiQuad(r, uv, color);
}

// Places glyphs from left to right with pen on the baseline. The text is read one char at a time,
// and a char without a glyph is left out and takes up no width.
void GlRenderer::AddTextLine(std::string_view line, glm::vec2 pen, float scale, bool bold, glm::vec4 color)
{
    for (char ch : line)
    {
        const Glyph* g = _atlas->GetGlyph(ch, bold);
        if (!g)
            continue;
        // Blank glyphs such as the space have no area to draw, but still move the pen on.
        if (g->x1 > g->x0)
            AddUiQuad(Rect::FromMinMax({pen.x + g->x0 * scale, pen.y + g->y0 * scale},
                                       {pen.x + g->x1 * scale, pen.y + g->y1 * scale}),
                      g->uv, color);
        pen.x += g->advance * scale;
    }
}

// Breaks the text into lines, shrinks it if asked, and places the block in rect by alignment.
// Without a font, text or a positive size it adds nothing. Text that is still too large runs over
// the rectangle, as nothing is clipped.
void GlRenderer::AddText(const std::string& text, Rect rect, float pixelSize, int alignment, bool wrap,
                         bool bold, bool bestFit, glm::vec4 color)
{
    if (!_atlas->HasFont() || text.empty() || pixelSize <= 0.0f)
        return;
    float scale = pixelSize / UiAtlas::FontPixels;
    const float width = rect.Width();

    auto layout = [&](float s)
    {
        // The lines are views into text, so what stays in _lines after the call must not be read.
        _lines.clear();
        std::string_view rest(text);
        while (!rest.empty())
        {
            std::size_t newline = rest.find('\n');
            std::string_view paragraph = rest.substr(0, newline);
            // An empty line between two breaks is kept, but a break at the very end adds none:
            // "a\n" is one line, "a\n\nb" is three.
            rest = newline == std::string_view::npos ? std::string_view{} : rest.substr(newline + 1);
            while (true)
            {
                if (!wrap || _atlas->MeasureWidth(paragraph, bold) * s <= width)
                {
                    _lines.push_back(paragraph);
                    break;
                }
                // Break at the last space that fits; a single long word stays whole.
                std::size_t cut = std::string_view::npos;
                for (std::size_t i = 0; i < paragraph.size(); ++i)
                    if (paragraph[i] == ' ' &&
                        _atlas->MeasureWidth(paragraph.substr(0, i), bold) * s <= width)
                        cut = i;
                // When no space comes early enough, the rest of the paragraph goes out as one line
                // that is too wide. Stopping here also keeps the loop from running forever.
                if (cut == std::string_view::npos)
                {
                    _lines.push_back(paragraph);
                    break;
                }
                _lines.push_back(paragraph.substr(0, cut));
                // Skips the space at the break, so the next line does not start with it.
                paragraph = paragraph.substr(cut + 1);
            }
        }
    };
    layout(scale);
    if (bestFit)
    {
        // At most six steps of 0.88 each, which ends at about 46 percent of the wanted size; text
        // that does not fit even then is drawn at that size.
        for (int i = 0; i < 6; ++i)
        {
            float widest = 0.0f;
            for (auto l : _lines)
                widest = std::max(widest, _atlas->MeasureWidth(l, bold) * scale);
            const float height = static_cast<float>(_lines.size()) * _atlas->LineHeight() * scale;
            if (widest <= width && height <= rect.Height())
                break;
            scale *= 0.88f;
            // Wrapping is done anew after each step, since smaller text fits more words on a line
            // and may need fewer lines.
            layout(scale);
        }
    }

    const float lineHeight = _atlas->LineHeight() * scale;
    const float blockHeight = lineHeight * static_cast<float>(_lines.size());
    // An alignment of 4 gives row 1 and column 1, the exact middle; 0 is the upper left.
    const int row = alignment / 3, column = alignment % 3; // TextAlignment order: upper, middle, lower rows
    float top;
    if (row == 0)
        top = rect.Max().y;
    else if (row == 1)
        top = rect.Center().y + blockHeight * 0.5f;
    else
        top = rect.Min().y + blockHeight;
    for (std::size_t i = 0; i < _lines.size(); ++i)
    {
        const float w = _atlas->MeasureWidth(_lines[i], bold) * scale;
        float x = column == 0 ? rect.Min().x : column == 1 ? rect.Center().x - w * 0.5f : rect.Max().x - w;
        // Lines go downwards from top, the first baseline one ascent below it. The last term is
        // zero as long as lineHeight is the font's own scaled height.
        const float baseline = top - _atlas->Ascent() * scale - lineHeight * static_cast<float>(i) -
                               (lineHeight - _atlas->LineHeight() * scale) * 0.5f;
        AddTextLine(_lines[i], {x, baseline}, scale, bold, color);
    }
}

// Builds the vertices of the whole UI in painting order, then draws them at once: world texts,
// world-space canvases, screen canvases and last the overlay. Model viewports found on the way are
// only noted down.
void GlRenderer::DrawUi(Engine& engine, glm::ivec2 size, const glm::mat4& viewProjection)
{
    _uiVertices.clear();
    RenderWorld& world = RenderWorld::Of(engine);

    // Floating world texts sit under the UI.
    const float fovFactor =
        1.0f / std::tan(glm::radians(world.view.valid ? world.view.fieldOfView : 60.0f) * 0.5f);
    for (TextMesh* t : world.List<TextMesh>())
    {
        if (!t->IsActiveAndEnabled() || t->text.empty())
            continue;
        const glm::vec4 clip = viewProjection * glm::vec4(t->GetTransform().GetPosition(), 1.0f);
        // Dividing by a w of zero or less would mirror points behind the eye onto the screen.
        if (clip.w <= 0.01f)
            continue;
        const glm::vec2 ndc{clip.x / clip.w, clip.y / clip.w};
        // Maps -1..1 to pixels: the middle, 0, lands at 640 on a 1280 wide target.
        const glm::vec2 screen = (ndc * 0.5f + 0.5f) * glm::vec2(size);
        // Projects the character size to a height in pixels. At 60 degrees fovFactor is 1.732, so
        // a size of 1 at depth 10 on 720 rows comes out at about 62 pixels.
        const float pixels = t->characterSize * fovFactor / clip.w * static_cast<float>(size.y) * 0.5f;
        const float w = _atlas->MeasureWidth(t->text, t->bold) * pixels / UiAtlas::FontPixels + pixels;
        const Rect r =
            Rect::FromMinMax(screen - glm::vec2(w, pixels) * 0.5f, screen + glm::vec2(w, pixels) * 0.5f);
        // Right and down by a twentieth of the text size; this copy is added first so that the
        // text itself covers it.
        const glm::vec2 shadow{pixels * 0.05f, -pixels * 0.05f};
        AddText(t->text, Rect::FromMinMax(r.Min() + shadow, r.Max() + shadow), pixels, 4, false, t->bold,
                false, t->outlineColor);
        AddText(t->text, r, pixels, 4, false, t->bold, false, t->color);
    }

    // Walks one canvas and appends every enabled element. An object's components are handled in
    // the order they are stored, parent and child in the order of the walk, and that decides what
    // covers what.
    auto addCanvas = [&](Canvas* canvas)
    {
        const float scale = canvas->ScaleFactor();
        canvas->GetSceneObject().VisitHierarchy(
            [&](SceneObject& o)
            {
                for (const auto& c : o.GetComponents())
                {
                    if (!c->IsEnabled())
                        continue;
                    if (const auto* image = dynamic_cast<const Image*>(c.get()))
                    {
                        const float alpha = image->EffectiveAlpha();
                        const RectTransform* rt = image->GetRect();
                        // Elements that are all but invisible are dropped early, which saves the
                        // layout work for faded-out menus.
                        if (alpha > 0.001f && rt)
                        {
                            const RectTransform::Placement placed = rt->GetPlacement();
                            // Remembers where this element's vertices begin, so that only they are
                            // rotated.
                            const std::size_t first = _uiVertices.size();
                            AddImage(*image, alpha, scale, placed.rect);
                            TurnUiVertices(first, placed);
                        }
                    }
                    else if (const auto* text = dynamic_cast<const Text*>(c.get()))
                    {
                        const float alpha = text->EffectiveAlpha();
                        const RectTransform* rt = text->GetRect();
                        if (alpha > 0.001f && rt)
                        {
                            glm::vec4 color = text->color;
                            color.w = alpha;
                            const RectTransform::Placement placed = rt->GetPlacement();
                            const std::size_t first = _uiVertices.size();
                            AddText(text->text, placed.rect, text->fontSize * scale,
                                    static_cast<int>(text->alignment), text->wrap, text->bold, text->bestFit,
                                    color);
                            TurnUiVertices(first, placed);
                        }
                    }
                    else if (const auto* preview = dynamic_cast<const ModelViewport*>(c.get()))
                    {
                        // Models cannot go into the flat vertex list, so the viewport waits until
                        // the UI has been flushed.
                        _modelViewports.push_back(preview);
                    }
                    else if (const auto* burst = dynamic_cast<const UiParticleEmitter*>(c.get()))
                    {
                        const Rect uv = _atlas->SpriteUv(burst->sprite);
                        for (const auto& p : burst->Particles())
                        {
                            const float half = p.size * 0.5f;
                            glm::vec4 color = burst->color;
                            // Full strength for the first 70 percent of the life, then an even
                            // fade to nothing: at 85 percent the alpha is halved.
                            color.w *= 1.0f - std::clamp(p.age / p.lifetime - 0.7f, 0.0f, 0.3f) / 0.3f;
                            AddUiQuad(Rect::FromMinMax(p.position - half, p.position + half), uv, color);
                        }
                    }
                }
                return true;
            },
            false);
    };

    const auto& canvases = UiSystem::Of(engine).Canvases();
    // Panels in the scene go first, so the screen's own UI stays on top.
    for (Canvas* canvas : canvases)
    {
        if (!canvas->IsActiveAndEnabled() || !canvas->IsWorldSpace())
            continue;
        // Vertices of a world-space canvas are first laid out in the canvas's own plane and then
        // projected as a group, starting from this index. If the projection fails, the group is
        // cut off again.
        const std::size_t first = _uiVertices.size();
        addCanvas(canvas);
        if (!ProjectToScreen(first, canvas->GetTransform().LocalToWorldMatrix(), viewProjection, size))
            _uiVertices.resize(first);
    }
    for (Canvas* canvas : canvases)
        if (canvas->IsActiveAndEnabled() && !canvas->IsWorldSpace())
            addCanvas(canvas);
    if (!overlay.empty())
    {
        // A dark copy just below keeps the figures readable on sky and UI alike.
        constexpr float Margin = 10.0f;
        constexpr float Pixels = 18.0f;
        const Rect area = Rect::FromMinMax(
            {Margin, Margin}, {static_cast<float>(size.x) - Margin, static_cast<float>(size.y) - Margin});
        const Rect shadow =
            Rect::FromMinMax(area.Min() + glm::vec2(1.5f, -1.5f), area.Max() + glm::vec2(1.5f, -1.5f));
        // Alignment 0 puts the figures in the upper left corner. The size is in plain pixels and
        // does not follow any canvas scale.
        AddText(overlay, shadow, Pixels, 0, false, true, false, {0.0f, 0.0f, 0.0f, 0.85f});
        AddText(overlay, area, Pixels, 0, false, true, false, {1.0f, 0.95f, 0.55f, 1.0f});
    }
    FlushUi(size);
}

// Turns the vertices from first onwards from the canvas's plane, z = 0, into screen pixels in
// place. When it returns false some are converted and others are not, so the caller has to discard
// the whole group.
bool GlRenderer::ProjectToScreen(std::size_t first, const glm::mat4& canvasToWorld,
                                 const glm::mat4& viewProjection, glm::ivec2 size)
{
    const glm::mat4 toClip = viewProjection * canvasToWorld;
    for (std::size_t i = first; i < _uiVertices.size(); ++i)
    {
        Vertex2& v = _uiVertices[i];
        const glm::vec4 clip = toClip * glm::vec4(v.position, 0.0f, 1.0f);
        // A corner behind the eye has no place on the screen; the panel is
        // small, so it is dropped whole rather than clipped.
        if (clip.w <= 0.01f)
            return false;
        v.position = (glm::vec2(clip.x, clip.y) / clip.w * 0.5f + 0.5f) * glm::vec2(size);
    }
    return true;
}

// Draws the collected UI in one call. It sets blending itself but relies on the caller having
// switched the depth test off.
void GlRenderer::FlushUi(glm::ivec2 size)
{
    if (_uiVertices.empty())
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_uiProgram);
    // The vertices are in pixels, so the shader needs the target's size to bring them into clip
    // space.
    glUniform2f(Uniform(_uiProgram, "uScreen"), static_cast<float>(size.x), static_cast<float>(size.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    glUniform1i(Uniform(_uiProgram, "uAtlas"), 0);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_uiVertices.size() * sizeof(Vertex2)),
                 _uiVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_uiVertices.size()));
    ++_drawCalls;
    _triangles += static_cast<long long>(_uiVertices.size() / 3);
}

// Fills rgba with the last drawn frame, top row first, four bytes a pixel. It reads the current
// framebuffer, and a back buffer's contents are undefined after a swap, so the frame has to be
// read before it is presented.
bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) const
{
    if (!_ready || _lastSize.x <= 0)
        return false;
    size = _lastSize;
    // The cast comes first so that the product is computed in size_t and not in int.
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    // GL delivers the bottom row first while image files start at the top, so rows are copied in
    // reverse: with 720 rows, row 0 of the result comes from row 719.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(raw.data() + row * static_cast<std::size_t>(size.y - 1 - y), row, rgba.data() + row * y);
    return true;
}

// Writes the last frame as a PNG and returns false, with the reason logged, when nothing was drawn
// or the file cannot be written. The alpha channel is stored just as it was read.
bool GlRenderer::SaveScreenshot(const std::string& path) const
{
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size;
    if (!ReadPixels(rgba, size))
    {
        Log::Error("screenshot: nothing has been drawn yet");
        return false;
    }
    // The last argument is the distance between rows in bytes; ReadPixels packs them without gaps.
    // A result of 0 means failure.
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4))
    {
        Log::Error("screenshot: cannot write '{}'", path);
        return false;
    }
    Log::Info("screenshot: wrote {} ({}x{})", path, size.x, size.y);
    return true;
}
} // namespace Engine
