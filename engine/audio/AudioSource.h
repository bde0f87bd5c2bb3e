#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Component.h"

#include <string>

namespace Engine
{
template <typename T> struct TypeBuilder;
struct AudioClip;

// A sound emitter on a scene object. Its clip is named (one of the clips the
// audio system holds); Play restarts it, PlayOneShot layers another clip.
class AudioSource final : public Component
{
public:
    static void Describe(TypeBuilder<AudioSource>& type);
    std::string clipName;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Play();
    void Stop();
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    void PlayOneShot(std::string_view clip, float volumeScale = 1.0f);
    bool IsPlaying() const;

private:
    AudioSystem* System() const;
    VoiceHandle _voice;
};
} // namespace Engine
