#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

namespace Engine
{
class Engine;
class GlRenderer;
class Window;
} // namespace Engine

namespace Testing
{
// A hidden window with a renderer, for tests that draw a frame and read its
// pixels. Open it in SetUp and skip the test when it returns false (no GL).
class OffscreenView
{
public:
    OffscreenView();
    ~OffscreenView();

    bool Open(int width, int height);
    // Drops the renderer (call before the engine's objects go).
    void Close();

    // Draws a frame of the engine now; with LONGSHOT_SCREEN_SHOTS set to a
    // folder, also keeps it there as <name>.png so a person can look at it.
    void Draw(Engine::Engine& engine, const std::string& name = {});
    // The colour at a screen point (pixels, origin bottom left).
    glm::ivec3 Pixel(glm::vec2 screenPoint) const;

    Engine::GlRenderer& Renderer() const { return *_renderer; }
    glm::vec2 Size() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }

private:
    std::unique_ptr<Engine::Window> _window;
    std::unique_ptr<Engine::GlRenderer> _renderer;
    int _width = 0;
    int _height = 0;
};
} // namespace Testing
