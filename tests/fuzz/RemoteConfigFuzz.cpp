// Feeds arbitrary bytes to the game-analytics stand-in as remote_config.json,
// the one file in the data folder a server (or anybody) can change. Every
// shape must end in a warning and the defaults, never a crash or an abort.
#include "engine/core/Log.h"
#include "sdk/Environment.h"
#include "sdk/GameAnalytics.h"
#include "sdk/MainThreadQueue.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <unistd.h>

namespace
{
std::filesystem::path& DataFolder()
{
    static std::filesystem::path folder = []
    {
        // Shared memory when there is some: the file is rewritten per input.
        std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        auto dir = base / ("longshot-remote-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    return folder;
}

Sdk::GameAnalytics& StartedAnalytics()
{
    auto& analytics = Sdk::GameAnalytics::Instance();
    if (analytics.IsInitialized())
        return analytics;
    analytics.GetSettings().platforms.push_back({Sdk::Environment::Platform(), "game", "secret"});
    analytics.Initialize();
    return analytics;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
    Sdk::Environment::SetDataDirectory(DataFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream file(DataFolder() / "remote_config.json", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto& analytics = StartedAnalytics();
    analytics.ReloadRemoteConfigs();
    // Whatever was read, a value asked for answers; the default when absent.
    (void)analytics.GetRemoteConfigsValueAsString("interstitialDelay", "30");
    (void)analytics.GetABTestingId();
    (void)analytics.GetABTestingVariantId();
    Sdk::MainThreadQueue::Main().Pump(Sdk::MainThreadQueue::Main().Now() + 1.0);
    return 0;
}
