#pragma once

#include "engine/input/InputEvent.h"

#include <SDL2/SDL_events.h>
#include <cstdint>

namespace Engine
{
// Turns SDL mouse, touch and key events into the engine's input events. The
// left mouse button and the first finger are the primary pointer; the right
// button is the secondary one. Later fingers are ignored until the first lifts.
class SdlInputTranslator
{
public:
    // False when the event means nothing to the game.
    bool Translate(const SDL_Event& event, int windowWidth, int windowHeight, InputEvent& out);

private:
    bool _fingerDown = false;
    std::int64_t _finger = 0;
};
} // namespace Engine
