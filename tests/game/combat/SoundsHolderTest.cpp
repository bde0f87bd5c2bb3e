/*
 * Checks that SoundsHolder turns a weapon category into the right clip and stays silent where it
 * has none. The fixture wires three sources to built-in clips, and the tests read the audio
 * system's play counter and last clip instead of listening to output.
 */
#include "game/combat/SoundsHolder.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/TestWorld.h"

#include <string>

namespace
{
using Gameplay::SoundsHolder;

class SoundsHolderTest : public TestWorld
{
protected:
    SoundsHolderTest() : audio(engine.AddSystem<Engine::AudioSystem>(Engine::FramePhase::Render))
    {
        audio.LoadBuiltInClips();
        holder = &CreateWith<SoundsHolder>("Sounds");
        holder->sniperShot = Source("sniper_shot");
        holder->rocketShot = Source("rocket_shot");
        holder->rifleShot = Source("rifle_shot");
    }
    ~SoundsHolderTest() override
    {
        DestroyAllObjects();
        // The instance is static, so it is cleared once the holder is gone; the next test then
        // starts without it.
        SoundsHolder::ResetInstance();
    }

    Engine::AudioSource* Source(const char* clip)
    {
        auto& source = CreateWith<Engine::AudioSource>(clip);
        source.clipName = clip;
        return &source;
    }

    Engine::AudioSystem& audio;
    SoundsHolder* holder = nullptr;
};

TEST_F(SoundsHolderTest, ShotSoundFollowsTheWeaponCategory)
{
    struct Case
    {
        WeaponCategory category;
        const char* clip; // nullptr: silent
    };
    for (const Case& c :
         {Case{WeaponCategory::Sniper, "sniper_shot"}, Case{WeaponCategory::Rocket, "rocket_shot"},
          Case{WeaponCategory::Riffle, "rifle_shot"}, Case{WeaponCategory::Gun, nullptr}})
    {
        // The counter runs on through the loop, so each case compares with its own start: the
        // third one goes from 2 to 3.
        const int before = audio.PlayCount();
        holder->PlayWeaponShot(c.category);
        if (!c.clip)
        {
            EXPECT_EQ(audio.PlayCount(), before) << "an enemy gun makes no sound here";
            continue;
        }
        ASSERT_EQ(audio.PlayCount(), before + 1) << c.clip;
        EXPECT_EQ(audio.LastPlayed()->name, c.clip);
    }
}

TEST_F(SoundsHolderTest, AMissingSourceIsSkipped)
{
    // Two kinds of missing source are tried: this one was assigned and then destroyed, while click
    // was never assigned by the fixture.
    engine.Destroy(*holder->rocketShot);
    Step();
    holder->PlayWeaponShot(WeaponCategory::Rocket);
    SoundsHolder::Play(holder->click);
    EXPECT_EQ(audio.PlayCount(), 0);
}
} // namespace
