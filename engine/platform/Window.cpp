/*
 * Opens an SDL window with an OpenGL 3.3 core context and owns both until destruction. Create
 * works in the order SDL needs: driver choice, video start, context attributes, window, context,
 * swap interval. On failure it logs the reason and returns null, and the destructor releases
 * whatever had been made by then.
 */
#include "engine/platform/Window.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <cstdlib>

namespace Engine
{
std::unique_ptr<Window> Window::Create(const Settings& settings)
{
    // SDL picks its video driver when video starts, so the variable must be set before that; it
    // has no effect if video is already running.
    if (settings.offscreen)
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        Log::Error("window: SDL video did not start: {}", SDL_GetError());
        return nullptr;
    }
    // These attributes must be set before the window is created, because they decide the pixel
    // format it gets.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.offscreen)
        flags |= SDL_WINDOW_HIDDEN;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;

    // The constructor is private, which rules out std::make_unique. Holding the half-built object
    // here lets the early returns below clean up through the destructor.
    std::unique_ptr<Window> window(new Window());
    window->_offscreen = settings.offscreen;
    window->_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
    if (!window->_window)
    {
        Log::Error("window: cannot open a {}x{} window: {}", settings.width, settings.height, SDL_GetError());
        return nullptr;
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    if (!window->_context)
    {
        Log::Error("window: no OpenGL 3.3 core context: {}", SDL_GetError());
        return nullptr;
    }
    // Applies to the current context, which SDL_GL_CreateContext has just set. Offscreen runs do
    // not wait for a display refresh.
    SDL_GL_SetSwapInterval(settings.vsync && !settings.offscreen ? 1 : 0);
    return window;
}

Window::~Window()
{
    // The context goes before the window it was created for. Either may be null after a failed
    // Create.
    if (_context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window)
        SDL_DestroyWindow(_window);
}

// Can exceed the window size in Settings on a high-density display: at a factor of 2, 1280 x 720
// becomes 2560 x 1440 pixels.
glm::ivec2 Window::DrawableSize() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

void Window::SwapBuffers()
{
    SDL_GL_SwapWindow(_window);
}

void Window::ToggleFullscreen()
{
    _fullscreen = !_fullscreen;
    // The desktop variant keeps the desktop's resolution instead of switching the video mode; 0
    // goes back to a window.
    SDL_SetWindowFullscreen(_window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}
} // namespace Engine
