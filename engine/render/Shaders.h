#pragma once

namespace Engine::Shaders
{
// Bodies without a #version line: the renderer prefixes "#version 330 core"
// on desktop and "#version 300 es" with a precision line on phones; both
// accept everything below.
extern const char* const MeshVertex;
extern const char* const MeshFragment;
extern const char* const SkyVertex;
extern const char* const SkyFragment;
extern const char* const SpriteVertex;
extern const char* const SpriteFragment;
extern const char* const UiVertex;
extern const char* const UiFragment;
} // namespace Engine::Shaders
