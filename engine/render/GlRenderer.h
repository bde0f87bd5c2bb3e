#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Rect.h"
#include "engine/render/MeshKind.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class SceneObject;
class SpriteLibrary;
class UiAtlas;
class Window;
class Image;
class Text;
class MeshRenderer;
class ModelViewport;
struct Glyph;
struct RenderView;

// Draws the frame with OpenGL 3.3: the sky, every mesh instanced by shape,
// outlines, particles, trails and lines as camera-facing ribbons, floating
// texts, and the UI canvases in sorting order, all from one texture atlas.
// Needs a current GL context (a Window); runs in the Render phase. Every
// buffer is kept between frames, so a steady frame allocates nothing.
class GlRenderer final : public EngineSystem
{
public:
    // The window may be null for a renderer that draws into whatever context
    // is current (tests make their own).
    explicit GlRenderer(Window* window);
    ~GlRenderer() override;

    bool IsReady() const { return _ready; }
    void Run(Engine& engine) override;
    void Shutdown(Engine& engine) override;

    // Draws a frame now (Run does this each frame and then presents it).
    void Draw(Engine& engine, glm::ivec2 size);
    // The last drawn frame as RGBA rows from the top.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) const;
    bool SaveScreenshot(const std::string& path) const;

    // What the last drawn frame cost the GPU, for --stats and the F3 overlay.
    int DrawCalls() const { return _drawCalls; }
    long long Triangles() const { return _triangles; }
    const SpriteLibrary& Sprites() const { return *_sprites; }
    // Turns off the buffer swap (offscreen tests and screenshots).
    bool present = true;
    // Lines drawn over everything at the top left (the program's F3 figures).
    std::string overlay;

private:
    struct Instance
    {
        glm::mat4 model;
        glm::vec4 color;
        float lit;
        float pad[3];
    };
    struct Vertex3
    {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Vertex2
    {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct MeshBuffer
    {
        unsigned vao = 0;
        unsigned vbo = 0;
        int vertexCount = 0;
    };
    static constexpr int MeshKindCount = static_cast<int>(MeshKind::Quad) + 1;
    using InstanceLists = std::array<std::vector<Instance>, MeshKindCount>;

    bool Initialise();
    void CollectMeshes(Engine& engine, const RenderView& view);
    void DrawSky(Engine& engine, const glm::mat4& viewProjection);
    void DrawInstances(const InstanceLists& lists, const glm::mat4& viewProjection, const glm::vec3& eye,
                       Engine& engine, bool preview = false);
    // The models under each model viewport met while drawing the UI, each
    // in its own rectangle.
    void DrawModelViewports(Engine& engine, glm::ivec2 size);
    void DrawModelViewport(Engine& engine, const ModelViewport& viewport, glm::ivec2 size);
    void DrawWorldSprites(Engine& engine, const glm::mat4& viewProjection, const glm::vec3& eye);
    void DrawUi(Engine& engine, glm::ivec2 size, const glm::mat4& viewProjection);
    // Moves the UI vertices from `first` on out of a world-space canvas's
    // units onto the screen; false when the panel is (partly) behind the eye.
    bool ProjectToScreen(std::size_t first, const glm::mat4& canvasToWorld, const glm::mat4& viewProjection,
                         glm::ivec2 size);

    void AddBillboard(glm::vec3 centre, float size, const glm::vec3& right, const glm::vec3& up, Rect uv,
                      glm::vec4 color);
    void AddRibbon(glm::vec3 a, glm::vec3 b, float widthA, float widthB, glm::vec4 colorA, glm::vec4 colorB,
                   const glm::vec3& eye);
    void AddUiQuad(Rect rect, Rect uv, glm::vec4 color);
    void AddImage(const Image& image, float alpha, float scale, Rect r);
    // Carries the UI vertices from `first` on through a turned rectangle's
    // map to the screen; upright rectangles are left as they are.
    void TurnUiVertices(std::size_t first, const RectTransform::Placement& placed);
    void AddText(const std::string& text, Rect rect, float pixelSize, int alignment, bool wrap, bool bold,
                 bool bestFit, glm::vec4 color);
    void AddTextLine(std::string_view line, glm::vec2 pen, float scale, bool bold, glm::vec4 color);
    void FlushUi(glm::ivec2 size);

    Window* _window;
    bool _ready = false;
    std::unique_ptr<SpriteLibrary> _sprites;
    std::unique_ptr<UiAtlas> _atlas;
    unsigned _atlasTexture = 0;
    unsigned _meshProgram = 0, _skyProgram = 0, _spriteProgram = 0, _uiProgram = 0;
    unsigned _skyVao = 0;
    unsigned _instanceVbo = 0;
    unsigned _spriteVao = 0, _spriteVbo = 0;
    unsigned _uiVao = 0, _uiVbo = 0;
    std::array<MeshBuffer, MeshKindCount> _meshes{};

    std::vector<const ModelViewport*> _modelViewports;

    InstanceLists _previewModels;

    InstanceLists _plain;
    InstanceLists _outlined;
    InstanceLists _hulls;
    std::vector<const MeshRenderer*> _outlineMembers;
    std::vector<SceneObject*> _walk;
    std::vector<Vertex3> _spriteVertices;
    std::vector<Vertex2> _uiVertices;
    std::vector<std::string_view> _lines;
    glm::ivec2 _lastSize{0, 0};
    int _drawCalls = 0;
    long long _triangles = 0;
};
} // namespace Engine
