/*
 * Owns a window and the renderer drawing into it. Open must succeed before Draw, Pixel or Renderer
 * is used, since they use the renderer unchecked; Close ends that, though Size keeps its last
 * values.
 */
#include "tests/support/OffscreenView.h"

#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Testing
{
OffscreenView::OffscreenView() = default;

OffscreenView::~OffscreenView()
{
    Close();
}

bool OffscreenView::Open(int width, int height)
{
    _window = Engine::Window::Create({"test", width, height, true, false, false});
    if (!_window)
        return false;
    _renderer = std::make_unique<Engine::GlRenderer>(_window.get());
    _width = width;
    _height = height;
    return _renderer->IsReady();
}

void OffscreenView::Close()
{
    // The renderer goes first because it was built on the window's raw pointer.
    _renderer.reset();
    _window.reset();
}

void OffscreenView::Draw(Engine::Engine& engine, const std::string& name)
{
    _renderer->Draw(engine, {_width, _height});
    if (const char* folder = std::getenv("LONGSHOT_SCREEN_SHOTS"); folder && !name.empty())
        _renderer->SaveScreenshot(std::string(folder) + "/" + name + ".png");
}

glm::ivec3 OffscreenView::Pixel(glm::vec2 screenPoint) const
{
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size;
    // Failure gives -1 in each channel, which no real byte value can equal.
    if (!_renderer->ReadPixels(rgba, size))
        return {-1, -1, -1};
    const int x = static_cast<int>(screenPoint.x);
    // Screen points count up from the bottom, the pixel rows down from the top: in a 200x100
    // frame, y = 0 is row 99, and (10, 99) is row 0, byte 40.
    const int yFromTop = size.y - 1 - static_cast<int>(screenPoint.y);
    if (x < 0 || x >= size.x || yFromTop < 0 || yFromTop >= size.y)
        return {-1, -1, -1};
    const std::size_t i = (static_cast<std::size_t>(yFromTop) * size.x + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}
} // namespace Testing
