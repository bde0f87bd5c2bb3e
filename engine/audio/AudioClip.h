#pragma once

#include <string>
#include <vector>

namespace Engine
{
// A mono sound held in memory as floats in [-1, 1].
struct AudioClip
{
    static constexpr int SampleRate = 44100;

    std::string name;
    std::vector<float> samples;

    float Length() const { return static_cast<float>(samples.size()) / SampleRate; }
};
} // namespace Engine
