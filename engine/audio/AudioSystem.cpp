/*
 * Mixes clips through a fixed table of voices that two threads share: the game calls Play, Stop
 * and SetVolume, while the device calls Mix to pull samples. A voice is busy exactly while its
 * clip pointer is set, and a handle carries the generation its voice had at the start, so it stops
 * matching once the voice is reused. The game-side methods that change voices hold the backend's
 * lock while they do so. With a silent backend nothing pulls samples, so Run moves the voices on
 * instead.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSynth.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Engine
{
namespace
{
// Holds the device lock for a scope.
class BackendLock
{
public:
    explicit BackendLock(AudioBackend* backend) : _backend(backend)
    {
        if (_backend)
            _backend->Lock();
    }
    ~BackendLock()
    {
        if (_backend)
            _backend->Unlock();
    }

private:
    AudioBackend* _backend;
};
} // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : _backend(std::move(backend))
{
    if (!_backend)
        _backend = AudioBackend::CreateNull();
    // Opening waits for the constructor body, when the voices and the master volume are already
    // initialised, because an open device may call Mix.
    if (!_backend->Open(*this))
    {
        Log::Warning("audio: the sound device did not open; playing silently");
        _backend = AudioBackend::CreateNull();
        _backend->Open(*this);
    }
}

AudioSystem::~AudioSystem()
{
    // Closed here rather than left to member destruction, which would free the clips before the
    // backend, as members go in reverse order of declaration.
    if (_backend)
        _backend->Close();
}

void AudioSystem::LoadBuiltInClips()
{
    for (std::string_view name : AudioSynth::ClipNames())
        if (!GetClip(name))
            if (auto clip = AudioSynth::Make(name))
                _clips.push_back(std::move(clip));
}

const AudioClip* AudioSystem::GetClip(std::string_view name) const
{
    for (const auto& clip : _clips)
        if (clip->name == name)
            return clip.get();
    return nullptr;
}

VoiceHandle AudioSystem::Play(const AudioClip& clip, float volume, bool loop)
{
    // Counted before the empty check, so a clip without samples still shows up in PlayCount and
    // LastPlayed although it gets no voice.
    ++_playCount;
    _lastPlayed = &clip;
    if (clip.samples.empty())
        return {};
    BackendLock lock(_backend.get());
    // A free voice, else the oldest one in round-robin order.
    std::uint32_t slot = _nextVoice;
    for (std::uint32_t i = 0; i < VoiceCount; ++i)
    {
        // With _nextVoice at 31, voice 31 busy and voice 0 free, the second step gives (31 + 1) %
        // 32 = 0. If all are busy, slot keeps its initial value and that voice is cut off.
        std::uint32_t s = (_nextVoice + i) % VoiceCount;
        if (!_voices[s].clip)
        {
            slot = s;
            break;
        }
    }
    _nextVoice = (slot + 1) % VoiceCount;
    Voice& v = _voices[slot];
    v.clip = &clip;
    v.position = 0;
    v.volume = volume;
    v.loop = loop;
    ++v.generation;
    return {slot, v.generation};
}

AudioSystem::Voice* AudioSystem::Find(VoiceHandle h)
{
    // Play raises the generation before handing it out, so 0 marks a default handle that never
    // played.
    if (h.slot >= VoiceCount || h.generation == 0)
        return nullptr;
    Voice& v = _voices[h.slot];
    return v.generation == h.generation && v.clip ? &v : nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceHandle h) const
{
    return const_cast<AudioSystem*>(this)->Find(h);
}

void AudioSystem::Stop(VoiceHandle voice)
{
    BackendLock lock(_backend.get());
    if (Voice* v = Find(voice))
        v->clip = nullptr;
}

void AudioSystem::SetVolume(VoiceHandle voice, float volume)
{
    BackendLock lock(_backend.get());
    if (Voice* v = Find(voice))
        v->volume = volume;
}

bool AudioSystem::IsPlaying(VoiceHandle voice) const
{
    return Find(voice) != nullptr;
}

void AudioSystem::StopAll()
{
    BackendLock lock(_backend.get());
    for (Voice& v : _voices)
        v.clip = nullptr;
}

void AudioSystem::SetMasterVolume(float volume)
{
    BackendLock lock(_backend.get());
    _masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::Mix(float* out, int frames)
{
    std::fill(out, out + frames, 0.0f);
    for (Voice& v : _voices)
    {
        if (!v.clip)
            continue;
        const auto& samples = v.clip->samples;
        const float gain = v.volume * _masterVolume;
        for (int i = 0; i < frames; ++i)
        {
            if (v.position >= samples.size())
            {
                if (!v.loop)
                {
                    v.clip = nullptr;
                    break;
                }
                // Wrapping to 0 still leaves a sample to read, since Play refuses empty clips.
                v.position = 0;
            }
            out[i] += gain * samples[v.position++];
        }
    }
    // Clamped only after all voices are summed: two at 0.8 make 1.6, which goes out as 1.0.
    for (int i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioSystem::Run(Engine& engine)
{
    if (!_backend->IsSilent())
        return;
    const auto advance = static_cast<std::size_t>(engine.time.unscaledDeltaTime * AudioClip::SampleRate);
    for (Voice& v : _voices)
    {
        if (!v.clip)
            continue;
        v.position += advance;
        if (v.position >= v.clip->samples.size())
        {
            // The remainder keeps a loop in step: at 900 of 1000 samples, an advance of 250 lands
            // on 150.
            if (v.loop)
                v.position %= v.clip->samples.size();
            else
                v.clip = nullptr;
        }
    }
}

void AudioSystem::Shutdown(Engine&)
{
    StopAll();
    if (_backend)
        _backend->Close();
}
} // namespace Engine
