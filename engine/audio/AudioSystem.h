#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine
{
// Identifies one playing sound; stale handles are ignored.
struct VoiceHandle
{
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

// Plays clips on a fixed set of voices and mixes them to the backend. The
// master volume is the game's sound switch: 0 silences every source.
class AudioSystem final : public EngineSystem
{
public:
    static constexpr int VoiceCount = 32;

    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = AudioBackend::CreateNull());
    ~AudioSystem() override;

    // Builds every synthesised clip once.
    void LoadBuiltInClips();
    const AudioClip* GetClip(std::string_view name) const;

    VoiceHandle Play(const AudioClip& clip, float volume = 1.0f, bool loop = false);
    void Stop(VoiceHandle voice);
    void SetVolume(VoiceHandle voice, float volume);
    bool IsPlaying(VoiceHandle voice) const;
    void StopAll();

    void SetMasterVolume(float volume);
    float MasterVolume() const { return _masterVolume; }

    // Plays started since creation (for headless checks and tests).
    int PlayCount() const { return _playCount; }
    const AudioClip* LastPlayed() const { return _lastPlayed; }

    // Mixes `frames` mono samples into out (called by the device thread).
    void Mix(float* out, int frames);
    // Headless: voices advance with real time.
    void Run(Engine& engine) override;
    void Shutdown(Engine& engine) override;

private:
    struct Voice
    {
        const AudioClip* clip = nullptr;
        std::size_t position = 0;
        float volume = 1.0f;
        bool loop = false;
        std::uint32_t generation = 0;
    };
    Voice* Find(VoiceHandle voice);
    const Voice* Find(VoiceHandle voice) const;

    std::unique_ptr<AudioBackend> _backend;
    std::vector<std::unique_ptr<AudioClip>> _clips;
    std::array<Voice, VoiceCount> _voices{};
    float _masterVolume = 1.0f;
    int _playCount = 0;
    const AudioClip* _lastPlayed = nullptr;
    std::uint32_t _nextVoice = 0;
};
} // namespace Engine
