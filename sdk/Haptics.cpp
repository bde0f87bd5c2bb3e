#include "sdk/Haptics.h"

#include <SDL2/SDL.h>

namespace Sdk
{
namespace
{
struct HapticsState
{
    bool enabled = true;
    std::vector<HapticType> played;
};

HapticsState& State()
{
    static HapticsState state;
    return state;
}

void Rumble(HapticType type)
{
    // Only when the program opened the game-controller subsystem; tests and
    // headless runs never touch a device.
    if (!(SDL_WasInit(SDL_INIT_GAMECONTROLLER) & SDL_INIT_GAMECONTROLLER))
        return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
    {
        if (!SDL_IsGameController(i))
            continue;
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
        {
            const bool strong = type == HapticType::MediumImpact;
            SDL_GameControllerRumble(pad, strong ? 0x9000 : 0x3000, strong ? 0x9000 : 0x2000,
                                     strong ? 80 : 25);
            return;
        }
    }
}
} // namespace

void Haptics::SetEnabled(bool enabled)
{
    State().enabled = enabled;
}

bool Haptics::IsEnabled()
{
    return State().enabled;
}

void Haptics::Play(HapticType type)
{
    HapticsState& s = State();
    if (!s.enabled)
        return;
    // Bounded so a long session never grows it without end.
    if (s.played.size() >= 4096)
        s.played.erase(s.played.begin(), s.played.begin() + 2048);
    s.played.push_back(type);
    Rumble(type);
}

const std::vector<HapticType>& Haptics::Played()
{
    return State().played;
}

void Haptics::ResetForTests()
{
    State().enabled = true;
    State().played.clear();
}
} // namespace Sdk
