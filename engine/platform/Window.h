#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace Engine
{
// The program's window and its OpenGL 3.3 context. With `offscreen` the
// window is never shown (SDL's offscreen driver when there is no display),
// which is how headless runs take screenshots.
class Window
{
public:
    struct Settings
    {
        std::string title = "Longshot";
        int width = 1280;
        int height = 720;
        bool offscreen = false;
        bool resizable = true;
        bool vsync = true;
    };

    // Returns nullptr (after logging why) when no GL context can be made.
    static std::unique_ptr<Window> Create(const Settings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size of the drawable area in pixels.
    glm::ivec2 DrawableSize() const;
    void SwapBuffers();
    void ToggleFullscreen();
    bool IsOffscreen() const { return _offscreen; }
    SDL_Window* Handle() const { return _window; }

private:
    Window() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _offscreen = false;
    bool _fullscreen = false;
};
} // namespace Engine
