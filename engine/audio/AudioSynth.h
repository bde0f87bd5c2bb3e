#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine
{
// The game's sounds, made from oscillators and noise at start-up so that no
// sound file has to ship. Each clip is built to be recognisable: a dry click,
// a rising win jingle, a two-note upgrade chime, a sparkle of coins, the
// scope's short whir, a sharp sniper crack, a rifle's short pop, a rocket's
// whoosh and a low rumbling explosion.
class AudioSynth
{
public:
    // Names of every clip Make knows.
    static const std::vector<std::string_view>& ClipNames();
    // The clip of that name, or nullptr (with a warning) for an unknown name.
    static std::unique_ptr<AudioClip> Make(std::string_view name, unsigned seed = 1);
};
} // namespace Engine
