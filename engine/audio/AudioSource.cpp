/*
 * Plays named clips through the engine's audio system and remembers the voice of the latest Play.
 * Play replaces that voice, while Stop, OnDisable and OnDestroy end it. Volume and loop are handed
 * over only when a sound starts.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"

namespace Engine
{
// Only the methods that start a sound come through here. Stop and IsPlaying ask the engine
// directly, so a missing system gives no warning there.
AudioSystem* AudioSource::System() const
{
    AudioSystem* system = GetEngine().GetSystem<AudioSystem>();
    if (!system)
        Log::Warning("audio: '{}' plays a sound but the engine has no audio system",
                     GetSceneObject().GetName());
    return system;
}

void AudioSource::OnCreate()
{
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy()
{
    Stop();
}

void AudioSource::Play()
{
    AudioSystem* system = System();
    if (!system)
        return;
    // Done before the lookup, so the earlier sound ends even when the new clip name is unknown.
    system->Stop(_voice);
    const AudioClip* clip = system->GetClip(clipName);
    if (!clip)
    {
        Log::Warning("audio: '{}' has no clip called '{}'", GetSceneObject().GetName(), clipName);
        return;
    }
    _voice = system->Play(*clip, volume, loop);
}

void AudioSource::Stop()
{
    // Generation 0 counts as holding no voice, so there is nothing to look up or stop.
    if (_voice.generation == 0)
        return;
    if (AudioSystem* system = GetEngine().GetSystem<AudioSystem>())
        system->Stop(_voice);
    _voice = {};
}

// The returned voice is not kept, so Stop, IsPlaying and disabling the source do not reach a
// one-shot. The scale multiplies the source's volume: 0.5 and 0.5 play at 0.25.
void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale)
{
    if (AudioSystem* system = System())
        system->Play(clip, volume * volumeScale, false);
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale)
{
    AudioSystem* system = System();
    if (!system)
        return;
    if (const AudioClip* clip = system->GetClip(clipName))
        system->Play(*clip, volume * volumeScale, false);
    else
        Log::Warning("audio: '{}' has no clip called '{}'", GetSceneObject().GetName(), clipName);
}

bool AudioSource::IsPlaying() const
{
    AudioSystem* system = GetEngine().GetSystem<AudioSystem>();
    return system && system->IsPlaying(_voice);
}
} // namespace Engine

#include "engine/audio/RegisterAudioTypes.h"
#include "engine/content/TypeRegistry.h"

namespace Engine
{
void AudioSource::Describe(TypeBuilder<AudioSource>& type)
{
    // The clip's name is stored under "clip" in content, not under the member's name.
    type.Name("AudioSource")
        .Field("clip", &AudioSource::clipName)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

void RegisterAudioTypes(TypeRegistry& registry)
{
    registry.Register<AudioSource>();
}
} // namespace Engine
