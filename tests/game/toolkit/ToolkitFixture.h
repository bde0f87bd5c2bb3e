#pragma once

#include "engine/core/Log.h"
#include "game/toolkit/core/KorrinGamesLogCapture.h"
#include "game/toolkit/core/ManualWallClock.h"
#include "game/toolkit/core/ToolkitPreferences.h"
#include "game/toolkit/core/WallClock.h"
#include "game/toolkit/events/EventsObserver.h"
#include "game/toolkit/settings/SDKSettings.h"
#include "tests/support/KeyFileForTests.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ToolkitTesting
{
namespace Runtime = Korrin::KorrinToolKit::Runtime;

using Testing::AllKeys;
using Testing::EncryptKeyFile;
using Testing::KeyFileJson;

// A fresh toolkit world per test: a new bus and SDKs, a hand-driven wall
// clock, in-memory preferences and the toolkit's log captured.
class ToolkitTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Runtime::EventsObserver& Bus() { return Runtime::EventsObserver::Instance(); }
    // Moves the SDKs' main-thread queue on by `seconds` and runs what is due.
    void Pump(double seconds = 0.0);
    // Puts a settings asset with these keys (encrypted with the build's key) in place.
    Runtime::SDKSettings&
    UseSettings(const std::vector<std::pair<std::string, std::string>>& keys = AllKeys(),
                Runtime::AdsSettings ads = {});
    std::vector<std::string> Errors() const { return log.Errors(); }

    Runtime::ManualWallClock clock;
    Runtime::MemoryPreferences preferences;
    Runtime::KorrinGamesLogCapture log;
    Engine::LogCapture engineLog;
};

// Records what bus listeners received, in order.
struct BusRecorder
{
    std::vector<std::string> calls;

    Runtime::EventsObserver::Action Listener(const std::string& tag)
    {
        return Runtime::EventsObserver::Action::FromClosure(
            [this, tag](const std::string& label, const Runtime::EventValue& value)
            { calls.push_back(tag + ":" + label + ":" + value.ToString()); });
    }
    Runtime::EventsObserver::Action2 Listener2(const std::string& tag)
    {
        return Runtime::EventsObserver::Action2::FromClosure(
            [this, tag](const std::string& label, const Runtime::EventValue& a, const Runtime::EventValue& b)
            { calls.push_back(tag + ":" + label + ":" + a.ToString() + ":" + b.ToString()); });
    }
};
} // namespace ToolkitTesting
