/*
 * Mixes built-in clips into plain float buffers and judges the result by peak level and by whether
 * voices still play. Clips are loaded before they are looked up by name, and time passes for a
 * voice only through the samples that Mix is asked for.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSynth.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// Takes absolute values so that negative swings count too. An empty buffer gives 0.
float Peak(const std::vector<float>& v)
{
    float p = 0.0f;
    for (float x : v)
        p = std::max(p, std::abs(x));
    return p;
}

TEST(AudioSystemTest, EveryBuiltInClipIsAudibleAndDistinct)
{
    Engine::AudioSystem audio;
    audio.LoadBuiltInClips();
    std::vector<const Engine::AudioClip*> clips;
    for (auto name : Engine::AudioSynth::ClipNames())
    {
        const Engine::AudioClip* clip = audio.GetClip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(Peak(clip->samples), 0.2f) << name;
        EXPECT_LE(Peak(clip->samples), 1.0f) << name;
        for (const auto* other : clips)
            EXPECT_NE(clip->samples.size() == other->samples.size() && clip->samples == other->samples, true)
                << name << " sounds like " << other->name;
        // Added after the comparison, so a clip is never compared with itself and each pair is
        // checked once.
        clips.push_back(clip);
    }
    EXPECT_EQ(clips.size(), 9u);
}

TEST(AudioSystemTest, MasterVolumeZeroSilencesEverySource)
{
    Engine::AudioSystem audio;
    audio.LoadBuiltInClips();
    audio.Play(*audio.GetClip("explosion"));
    audio.Play(*audio.GetClip("sniper_shot"), 0.5f);
    std::vector<float> out(512);
    audio.Mix(out.data(), 512);
    EXPECT_GT(Peak(out), 0.0f);

    audio.SetMasterVolume(0.0f);
    audio.Mix(out.data(), 512);
    // The buffer still holds the audible first mix, so an exact 0 also shows that Mix overwrites
    // its output instead of adding to it.
    EXPECT_EQ(Peak(out), 0.0f);
    EXPECT_EQ(audio.PlayCount(), 2);
}

TEST(AudioSystemTest, VoicesEndWithTheirClipAndStaleHandlesAreIgnored)
{
    Engine::AudioSystem audio;
    audio.LoadBuiltInClips();
    const Engine::AudioClip& click = *audio.GetClip("click");
    Engine::VoiceHandle v = audio.Play(click);
    EXPECT_TRUE(audio.IsPlaying(v));
    // Ten samples longer than the clip, so a single Mix runs past its end: the one-shot voice
    // finishes, while the looping one has to wrap.
    std::vector<float> out(click.samples.size() + 10);
    audio.Mix(out.data(), static_cast<int>(out.size()));
    EXPECT_FALSE(audio.IsPlaying(v));

    Engine::VoiceHandle loop = audio.Play(click, 1.0f, true);
    audio.Mix(out.data(), static_cast<int>(out.size()));
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.Stop(v); // stale: must not stop the loop that reused nothing of it
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.Stop(loop);
    EXPECT_FALSE(audio.IsPlaying(loop));
}
} // namespace
