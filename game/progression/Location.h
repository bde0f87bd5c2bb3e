#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Controls
{
// The root of a location template: the scenery a run of levels is played in,
// with the title and icon the main menu's location progress shows.
class Location : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<Location>& type);

    // A sprite name of the UI sprite library.
    std::string icon;
    std::string title;
};
} // namespace Controls
