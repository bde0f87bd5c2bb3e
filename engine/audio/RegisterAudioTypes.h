#pragma once

namespace Engine
{
class TypeRegistry;

// Makes the sound components known to content by name.
void RegisterAudioTypes(TypeRegistry& registry);
} // namespace Engine
