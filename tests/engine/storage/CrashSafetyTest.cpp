#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "game/progression/WeaponSaveData.h"
#include "tests/engine/storage/TempDirectory.h"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>
#include <signal.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using Engine::SaveStore;
using Engine::StorageDatabase;
using Weapons::WeaponSaveData;

constexpr int KeyCount = 25;
constexpr int RecordKeys = 5; // the last keys hold whole records, the rest ints

std::string KeyOf(std::int64_t sequence)
{
    return "key" + std::to_string(sequence % KeyCount);
}
bool IsRecordKey(std::int64_t sequence)
{
    return sequence % KeyCount >= KeyCount - RecordKeys;
}

constexpr std::int64_t Ready = -1;

// The child: opens the store, says so, then saves value n under key
// n % KeyCount for n = first, first + 1, ... and reports each n through the
// pipe only after Save returned.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& dir, std::int64_t first, int reportFd)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    SaveStore store(StorageDatabase::Open(dir));
    if (write(reportFd, &Ready, sizeof Ready) != sizeof Ready)
        _exit(1);
    for (std::int64_t n = first; n < first + 1000000; ++n)
    {
        if (IsRecordKey(n))
            store.Save(KeyOf(n), WeaponSaveData{true, n % 2 == 0, static_cast<float>(n) * 0.5f,
                                                static_cast<int>(n), 1.0f, 2.0f, 3.0f, 4.0f});
        else
            store.Save(KeyOf(n), static_cast<int>(n));
        if (write(reportFd, &n, sizeof n) != sizeof n)
            break;
    }
    _exit(0);
}

std::string IntegrityCheck(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

std::int64_t StoredSequence(const SaveStore& store, std::int64_t anyOfKey)
{
    if (IsRecordKey(anyOfKey))
        return store.Load(KeyOf(anyOfKey), WeaponSaveData{}).AmmoCount;
    return store.Load(KeyOf(anyOfKey), -1);
}

// A writer is killed with SIGKILL at random moments, 200 times, on the same
// database (seeded, so a failure repeats). After each kill the file must be sound and every key must hold
// the last value whose Save had returned; only the save in flight at the
// kill may read either way.
TEST(StorageCrashSafety, EveryCommittedSaveSurvivesAKillAtAnyMoment)
{
    StorageTest::TempDirectory dir;
    const auto file = dir.Path() / "longshot.db";
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);

    std::map<int, std::int64_t> committed; // key index -> last reported sequence
    std::int64_t next = 0;
    int killsWithWritesInFlight = 0;

    for (int round = 0; round < 200; ++round)
    {
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(channel[0]);
            WriteUntilKilled(dir.Path(), next, channel[1]);
        }
        close(channel[1]);
        std::optional<std::int64_t> last;
        const auto take = [&](std::int64_t reported)
        {
            if (reported == Ready)
                return;
            committed[static_cast<int>(reported % KeyCount)] = reported;
            last = reported;
        };
        // Most rounds let the writer get going first (a process under the
        // sanitizers can take milliseconds to start) and then kill it in
        // the middle of its saves; every tenth kills it wherever it is,
        // creating or opening the database included.
        std::int64_t reported = Ready;
        if (round % 10 != 0)
            while (reported == Ready && read(channel[0], &reported, sizeof reported) == sizeof reported)
                take(reported);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself";
        while (read(channel[0], &reported, sizeof reported) == sizeof reported)
            take(reported);
        close(channel[0]);
        if (last)
        {
            next = *last + 1;
            ++killsWithWritesInFlight;
        }

        // A kill before the first start made its file leaves none at all.
        if (committed.empty() && !std::filesystem::exists(file))
            continue;
        ASSERT_EQ(IntegrityCheck(file), "ok") << "round " << round;
        Engine::LogCapture log;
        SaveStore store(StorageDatabase::Open(dir.Path()));
        ASSERT_TRUE(store.IsPersistent()) << "round " << round;
        ASSERT_EQ(log.Count(Engine::LogLevel::Error), 0u) << "round " << round << ": " << log.Lines()[0].text;
        for (int key = 0; key < KeyCount; ++key)
        {
            const auto expected = committed.find(key);
            const std::int64_t stored = StoredSequence(store, key);
            // The save in flight (sequence `next`) may or may not have landed.
            const bool inFlight = stored == next && next % KeyCount == key;
            if (expected == committed.end())
                ASSERT_TRUE(stored == (IsRecordKey(key) ? 0 : -1) || inFlight)
                    << "round " << round << " key " << key;
            else
                ASSERT_TRUE(stored == expected->second || inFlight)
                    << "round " << round << " key " << key << ": stored " << stored << ", committed "
                    << expected->second;
        }
    }
    RecordProperty("saves", static_cast<int>(next));
    RecordProperty("killsMidRun", killsWithWritesInFlight);
    // Most kills must land mid-run, or the test proved little.
    EXPECT_GT(killsWithWritesInFlight, 100);
    EXPECT_GT(next, 1000);
}
} // namespace
