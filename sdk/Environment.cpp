/*
 * Keeps the device settings in one process-wide State that the static accessors read and write.
 * The getters return references into it, so a reference kept by a caller shows later changes.
 */
#include "sdk/Environment.h"

namespace Sdk
{
namespace
{
struct State
{
    std::filesystem::path dataDirectory;
    std::string platform = "Android";
    std::string version = "0.1.0";
};

State& Current()
{
    static State state;
    return state;
}
} // namespace

void Environment::SetDataDirectory(std::filesystem::path directory)
{
    Current().dataDirectory = std::move(directory);
}
const std::filesystem::path& Environment::DataDirectory()
{
    return Current().dataDirectory;
}
void Environment::SetPlatform(std::string platform)
{
    Current().platform = std::move(platform);
}
const std::string& Environment::Platform()
{
    return Current().platform;
}
void Environment::SetApplicationVersion(std::string version)
{
    Current().version = std::move(version);
}
const std::string& Environment::ApplicationVersion()
{
    return Current().version;
}
void Environment::Reset()
{
    // The member initializers restore an empty directory, platform Android and version 0.1.0.
    Current() = State{};
}
} // namespace Sdk
