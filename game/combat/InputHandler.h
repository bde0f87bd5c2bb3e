#pragma once

#include "game/common/SceneSingleton.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Controls
{
// Samples the primary pointer once a frame for aiming. This is the seed of
// that class: so far only the switch the game controller turns on when the
// level is initialised.
class InputHandler : public Helpers::SceneSingleton<InputHandler>
{
public:
    static void Describe(Engine::TypeBuilder<InputHandler>& type);

    bool IsEnabled() const { return _enabled; }
    void Toggle(bool enable) { _enabled = enable; }

private:
    bool _enabled = false;
};
} // namespace Controls
