#pragma once

#include "engine/core/Log.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace SdkTesting
{
// Fresh SDK stand-ins, an empty main-thread queue and a private data directory.
class SdkTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Moves the queue's clock on by `seconds` and runs what is due.
    std::size_t Pump(double seconds = 0.0);

    std::filesystem::path dataDirectory;
    Engine::LogCapture engineLog;
};
} // namespace SdkTesting
