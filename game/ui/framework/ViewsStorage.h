#pragma once

#include "engine/content/FieldCodec.h"

#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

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
};
} // namespace Module::Ui
