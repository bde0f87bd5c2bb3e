#pragma once

#include <memory>

namespace Engine
{
class AudioSystem;

// Where mixed sound goes: the sound card through SDL, or nowhere (headless runs
// and tests). A device backend calls AudioSystem::Mix from its own thread and
// brackets main-thread changes with Lock/Unlock.
class AudioBackend
{
public:
    virtual ~AudioBackend() = default;
    virtual bool Open(AudioSystem& system) = 0;
    virtual void Close() {}
    virtual void Lock() {}
    virtual void Unlock() {}
    // True when the backend does not pull samples itself, so the system must
    // advance its voices by the frame time.
    virtual bool IsSilent() const = 0;

    static std::unique_ptr<AudioBackend> CreateNull();
    // The default SDL device, or nullptr (with a warning) when none opens.
    static std::unique_ptr<AudioBackend> CreateSdl();
};
} // namespace Engine
