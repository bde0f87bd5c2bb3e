#include "SdkFixture.h"

#include "sdk/AdMediation.h"
#include "sdk/AppAnalytics.h"
#include "sdk/Attribution.h"
#include "sdk/Environment.h"
#include "sdk/GameAnalytics.h"
#include "sdk/MainThreadQueue.h"

#include <atomic>
#include <unistd.h>

namespace SdkTesting
{
namespace
{
void ResetSdks()
{
    Sdk::AppAnalytics::ResetForTests();
    Sdk::GameAnalytics::ResetForTests();
    Sdk::Attribution::ResetForTests();
    Sdk::AdMediation::ResetForTests();
    Sdk::MainThreadQueue::Main().Clear();
    Sdk::Environment::Reset();
}
} // namespace

void SdkTest::SetUp()
{
    static std::atomic<int> counter{0};
    dataDirectory = std::filesystem::temp_directory_path() /
                    ("longshot_sdk_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(dataDirectory);
    std::filesystem::create_directories(dataDirectory);
    ResetSdks();
    Sdk::Environment::SetDataDirectory(dataDirectory);
}

void SdkTest::TearDown()
{
    ResetSdks();
    std::filesystem::remove_all(dataDirectory);
}

std::size_t SdkTest::Pump(double seconds)
{
    auto& queue = Sdk::MainThreadQueue::Main();
    return queue.Pump(queue.Now() + seconds);
}
} // namespace SdkTesting
