/*
 * Synthesises short sound effects in memory. Make finds a recipe by name, and the recipe layers
 * decaying tones and filtered noise in a Builder, whose Finish limits the level and fades the end.
 * The seed affects only noise, so a recipe made of tones alone sounds the same for every seed.
 * ClipNames reads the same table as Make, so one new entry there is both listed and playable.
 */
#include "engine/audio/AudioSynth.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine
{
namespace
{
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

// A mono buffer whose length is fixed at construction. Tone and Noise add to what is already
// there, so layers may overlap, and Finish moves the buffer out, so a Builder serves for one clip.
struct Builder
{
    std::vector<float> s;
    Random random;

    Builder(float seconds, unsigned seed)
        : s(static_cast<std::size_t>(seconds * AudioClip::SampleRate), 0.0f), random(seed)
    {
    }

    // Converts a sample index to seconds: index 22050 is 0.5.
    static float T(std::size_t i) { return static_cast<float>(i) / AudioClip::SampleRate; }

    // A sine sweep from f0 to f1 Hz between start and start+length seconds
    // with an exponential decay.
    void Tone(float start, float length, float f0, float f1, float gain, float decay)
    {
        // Phase is summed step by step because the frequency changes. Using sin(2 * pi * f * t)
        // with a moving f would overshoot: a sweep from 300 to 900 Hz would end at 1500.
        float phase = 0.0f;
        auto first = static_cast<std::size_t>(start * AudioClip::SampleRate);
        auto count = static_cast<std::size_t>(length * AudioClip::SampleRate);
        // The second test cuts off a tone that reaches past the buffer, so rounding cannot cause a
        // write beyond the end.
        for (std::size_t k = 0; k < count && first + k < s.size(); ++k)
        {
            float u = static_cast<float>(k) / static_cast<float>(count);
            float f = f0 + (f1 - f0) * u;
            phase += TwoPi * f / AudioClip::SampleRate;
            // Ramps up over 4 ms, about 176 samples, so the tone does not start with a click.
            float attack = std::min(1.0f, T(k) / 0.004f);
            s[first + k] += gain * attack * std::exp(-decay * T(k)) * std::sin(phase);
        }
    }

    // Noise through a one-pole low-pass whose cut-off falls over time.
    void Noise(float start, float length, float gain, float decay, float brightness, float darkening)
    {
        float lp = 0.0f;
        auto first = static_cast<std::size_t>(start * AudioClip::SampleRate);
        auto count = static_cast<std::size_t>(length * AudioClip::SampleRate);
        for (std::size_t k = 0; k < count && first + k < s.size(); ++k)
        {
            float t = T(k);
            // The filter's step towards each new random value: near 1 passes bright noise, near 0
            // leaves a dull rumble. The clamp keeps it from stalling or overshooting. A negative
            // darkening brightens the noise instead: 0.05 with -2.5 reaches about 0.37 after 0.8
            // s.
            float a = std::clamp(brightness * std::exp(-darkening * t), 0.001f, 1.0f);
            lp += a * (random.Range(-1.0f, 1.0f) - lp);
            s[first + k] += gain * std::exp(-decay * t) * lp;
        }
    }

    std::vector<float> Finish()
    {
        float peak = 0.0f;
        for (float v : s)
            peak = std::max(peak, std::abs(v));
        // Only scales down, so quiet clips keep their level. Summed layers peaking at 1.9 are
        // halved to 0.95.
        if (peak > 0.95f)
            for (float& v : s)
                v *= 0.95f / peak;
        // Short fade-out so no clip ends on a click.
        const std::size_t fade = std::min<std::size_t>(s.size(), 220);
        // Counts back from the last sample, which becomes exactly zero. The fade spans 220
        // samples, about 5 ms, or the whole clip if that is shorter.
        for (std::size_t k = 0; k < fade; ++k)
            s[s.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(fade);
        // A member is not moved implicitly on return, so without std::move the samples would be
        // copied.
        return std::move(s);
    }
};

std::vector<float> Click(unsigned seed)
{
    Builder b(0.05f, seed);
    b.Tone(0.0f, 0.05f, 1800.0f, 900.0f, 0.6f, 90.0f);
    b.Noise(0.0f, 0.01f, 0.3f, 400.0f, 0.9f, 0.0f);
    return b.Finish();
}

std::vector<float> Win(unsigned seed)
{
    Builder b(1.0f, seed);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i)
    {
        // Notes start 0.12 s apart but last 0.2 s, so neighbours overlap. The last starts at 0.36
        // s and rings for 0.6 s, ending at 0.96 s, inside the buffer.
        float start = 0.12f * static_cast<float>(i);
        float length = i == 3 ? 0.6f : 0.2f;
        b.Tone(start, length, notes[i], notes[i], 0.45f, i == 3 ? 3.0f : 8.0f);
        // A quieter layer an octave up that dies away faster than the note, brightening mainly its
        // start.
        b.Tone(start, length, notes[i] * 2.0f, notes[i] * 2.0f, 0.12f, 10.0f);
    }
    return b.Finish();
}

std::vector<float> Upgrade(unsigned seed)
{
    Builder b(0.45f, seed);
    b.Tone(0.0f, 0.2f, 880.0f, 880.0f, 0.5f, 12.0f);
    // Enters while the first tone still sounds and ends exactly with the 0.45 s buffer.
    b.Tone(0.1f, 0.35f, 1318.5f, 1318.5f, 0.5f, 8.0f);
    return b.Finish();
}

std::vector<float> Coins(unsigned seed)
{
    Builder b(0.5f, seed);
    for (int i = 0; i < 5; ++i)
    {
        // The pitches cycle through 2000, 2350, 2700, 2000 and 2350 Hz.
        float f = 2000.0f + 350.0f * static_cast<float>(i % 3);
        b.Tone(0.07f * static_cast<float>(i), 0.15f, f, f * 1.02f, 0.35f, 25.0f);
    }
    return b.Finish();
}

std::vector<float> Aim(unsigned seed)
{
    Builder b(0.25f, seed);
    b.Tone(0.0f, 0.25f, 300.0f, 900.0f, 0.3f, 6.0f);
    b.Noise(0.0f, 0.25f, 0.12f, 8.0f, 0.2f, 0.0f);
    return b.Finish();
}

std::vector<float> SniperShot(unsigned seed)
{
    Builder b(0.9f, seed);
    // Starts bright and dulls quickly: the filter step falls from 0.9 to about 0.06 after 0.3 s.
    b.Noise(0.0f, 0.9f, 1.0f, 7.0f, 0.9f, 9.0f);
    b.Tone(0.0f, 0.3f, 160.0f, 60.0f, 0.7f, 12.0f);
    return b.Finish();
}

std::vector<float> RifleShot(unsigned seed)
{
    Builder b(0.25f, seed);
    b.Noise(0.0f, 0.25f, 0.9f, 22.0f, 0.7f, 20.0f);
    b.Tone(0.0f, 0.1f, 220.0f, 110.0f, 0.5f, 30.0f);
    return b.Finish();
}

std::vector<float> RocketShot(unsigned seed)
{
    Builder b(0.8f, seed);
    // Negative darkening makes the noise grow brighter as it fades.
    b.Noise(0.0f, 0.8f, 0.7f, 3.0f, 0.05f, -2.5f);
    b.Tone(0.0f, 0.15f, 120.0f, 70.0f, 0.6f, 15.0f);
    return b.Finish();
}

std::vector<float> Explosion(unsigned seed)
{
    Builder b(1.6f, seed);
    b.Noise(0.0f, 1.6f, 1.0f, 2.5f, 0.35f, 2.0f);
    b.Tone(0.0f, 1.2f, 70.0f, 35.0f, 0.8f, 3.0f);
    return b.Finish();
}

struct Recipe
{
    std::string_view name;
    std::vector<float> (*make)(unsigned);
};

// The names are string literals, so the views that ClipNames hands out stay valid for the whole
// run. The order here is the order it lists them in.
const Recipe Recipes[] = {
    {"click", Click},
    {"win", Win},
    {"upgrade", Upgrade},
    {"coins", Coins},
    {"aim", Aim},
    {"sniper_shot", SniperShot},
    {"rifle_shot", RifleShot},
    {"rocket_shot", RocketShot},
    {"explosion", Explosion},
};
} // namespace

const std::vector<std::string_view>& AudioSynth::ClipNames()
{
    static const std::vector<std::string_view> names = []
    {
        std::vector<std::string_view> n;
        for (const auto& r : Recipes)
            n.push_back(r.name);
        return n;
    }();
    return names;
}

// An unknown name logs a warning and returns null, which the caller must check for.
std::unique_ptr<AudioClip> AudioSynth::Make(std::string_view name, unsigned seed)
{
    for (const auto& r : Recipes)
    {
        if (r.name != name)
            continue;
        auto clip = std::make_unique<AudioClip>();
        clip->name = std::string(name);
        clip->samples = r.make(seed);
        return clip;
    }
    Log::Warning("audio: no synthesised clip is called '{}'", name);
    return nullptr;
}
} // namespace Engine
