#pragma once

#include "game/common/SceneSingleton.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Bots
{
// The level's registry of bots. This is the seed of that class: so far it
// only keeps the count of head shots the win screen pays a bonus for.
class BotsHolder : public Helpers::SceneSingleton<BotsHolder>
{
public:
    static void Describe(Engine::TypeBuilder<BotsHolder>& type);

    int HeadShots() const { return _headShots; }
    void CountHeadShot() { ++_headShots; }

private:
    int _headShots = 0;
};
} // namespace Bots
