/*
 * Provides two sinks for mixed sound: a silent one that does nothing, and an SDL one that lets the
 * device pull samples. Open stores the system, opens the device and starts it; from then on SDL's
 * audio thread calls Callback, which has the system mix straight into SDL's buffer. Lock and
 * Unlock hold that callback off while shared state changes.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>

namespace Engine
{
namespace
{
class NullAudioBackend final : public AudioBackend
{
public:
    bool Open(AudioSystem&) override { return true; }
    bool IsSilent() const override { return true; }
};

class SdlAudioBackend final : public AudioBackend
{
public:
    // The device keeps a raw pointer to this object as its userdata, so it must be closed before
    // the object goes away.
    ~SdlAudioBackend() override { Close(); }

    bool Open(AudioSystem& system) override
    {
        _system = &system;
        // The audio subsystem may already be running, in which case it is used as it is.
        if (!(SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            Log::Warning("audio: SDL audio did not start: {}", SDL_GetError());
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = AudioClip::SampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = &SdlAudioBackend::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // A null name asks for the default device. With no changes allowed, SDL converts to the
        // hardware's format, so Mix always deals in mono floats at the clip rate.
        _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (_device == 0)
        {
            Log::Warning("audio: no sound device: {}", SDL_GetError());
            return false;
        }
        // SDL opens devices paused, so no callback arrives before this call.
        SDL_PauseAudioDevice(_device, 0);
        return true;
    }

    void Close() override
    {
        if (_device != 0)
        {
            SDL_CloseAudioDevice(_device);
            _device = 0;
        }
    }

    void Lock() override
    {
        if (_device)
            SDL_LockAudioDevice(_device);
    }
    void Unlock() override
    {
        if (_device)
            SDL_UnlockAudioDevice(_device);
    }
    bool IsSilent() const override { return false; }

private:
    static void Callback(void* userdata, Uint8* stream, int bytes)
    {
        auto* self = static_cast<SdlAudioBackend*>(userdata);
        // SDL counts bytes while Mix takes floats: 4096 bytes are 1024 samples, one channel each.
        self->_system->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
    }

    AudioSystem* _system = nullptr;
    SDL_AudioDeviceID _device = 0;
};
} // namespace

std::unique_ptr<AudioBackend> AudioBackend::CreateNull()
{
    return std::make_unique<NullAudioBackend>();
}
std::unique_ptr<AudioBackend> AudioBackend::CreateSdl()
{
    return std::make_unique<SdlAudioBackend>();
}
} // namespace Engine
