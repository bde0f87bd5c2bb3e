#pragma once

namespace Engine
{
class Engine;
}

namespace UI::Utils
{
// Questions about the UI under the pointer, for game code that must not react
// to a press meant for a button.
class UIHelper
{
public:
    // True when a UI ray cast of the current event system at the current
    // pointer position hits at least one UI element; false when the engine has
    // no enabled event system.
    static bool IsPointerOverUIObject(Engine::Engine& engine);
};
} // namespace UI::Utils
