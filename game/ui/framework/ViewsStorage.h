#pragma once

#include "engine/content/FieldCodec.h"

#include <vector>

namespace Engine
{
class ReadContext;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace Module::Ui
{
class AnimatedScreen;

// The catalogue of screen templates the screen manager creates screens from.
struct ViewsStorage
{
    // Where the manager loads it from when none is set.
    static constexpr const char* ContentPath = "ui/ViewsStorage.json";

    static void Describe(Engine::TypeBuilder<ViewsStorage>& type);

    std::vector<Engine::TemplateRef<AnimatedScreen>> animatorScreens;

    // The manager finds a screen by the first template with its key, so a
    // second template with the same key would shadow or be shadowed.
    static void CheckKeys(const ViewsStorage& storage, Engine::ReadContext& context);
};
} // namespace Module::Ui
