/*
 * Isolates each SDK test with reset singletons and its own temporary directory, and advances the
 * shared queue by relative time.
 */
#include "SdkFixture.h"

#include "sdk/Environment.h"
#include "sdk/MainThreadQueue.h"
#include "tests/support/ToolkitReset.h"

#include <atomic>
#include <unistd.h>

namespace SdkTesting
{
void SdkTest::SetUp()
{
    static std::atomic<int> counter{0};
    // The process id separates test processes running in parallel, the counter separates tests
    // within one.
    dataDirectory = std::filesystem::temp_directory_path() /
                    ("longshot_sdk_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(dataDirectory);
    std::filesystem::create_directories(dataDirectory);
    Testing::ResetSdks();
    Sdk::Environment::SetDataDirectory(dataDirectory);
}

void SdkTest::TearDown()
{
    // Resets first, while the directory still exists.
    Testing::ResetSdks();
    std::filesystem::remove_all(dataDirectory);
}

std::size_t SdkTest::Pump(double seconds)
{
    auto& queue = Sdk::MainThreadQueue::Main();
    return queue.Pump(queue.Now() + seconds);
}
} // namespace SdkTesting
