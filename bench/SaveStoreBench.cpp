// One progress write as the game makes it (a single key, committed at once)
// against the obvious alternative of rewriting a whole JSON save file per
// change. Run with --benchmark_repetitions (set below) and read the medians.

#include "bench/support/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "game/progression/WeaponSaveData.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// An odd count makes the median the result of one actual repetition instead of the mean of two.
constexpr int Repetitions = 9;

// A scratch folder under /tmp for one benchmark run.
class ScratchDirectory
{
public:
    // mkdtemp creates the folder and overwrites the X characters in the string's own buffer, so
    // the pattern holds the real name afterwards. The path is set only on success.
    ScratchDirectory()
    {
        std::string pattern = "/tmp/longshot-bench-XXXXXX";
        if (mkdtemp(pattern.data()))
            _path = pattern;
    }
    ~ScratchDirectory()
    {
        // The error_code overload reports file system errors without throwing, which a destructor
        // must not do. A failed removal just leaves the folder behind.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// Roughly what a player's progress holds: level and location numbers,
// settings, money, selections and a record per weapon.
void FillProgress(Engine::SaveStore& store)
{
    // Together with the values below this makes 25 keys: 11 integers, 3 booleans, 2 floats and 9
    // weapon records. ProgressDocument repeats the same keys, spelling included, so both sides of
    // the comparison hold the same progress. Change the two together.
    const char* ints[] = {
        "LevelIndex",   "LevelTextIndex",     "LevelDataIndex",     "LocationIndex",      "Keys",
        "RewardIndex",  "SniperSelectedSkin", "RocketSelectedSkin", "RiffleSelectedSkin", "ChestWeaponIndex",
        "MoveSensivity"};
    for (const char* key : ints)
        store.Save(key, 1);
    for (const char* key : {"Sounds", "Haptics", "Music"})
        store.Save(key, true);
    store.Save("Coins", 100.0f);
    store.Save("RewardFill", 0.5f);
    // Creates weapon_0 to weapon_8. The record benchmark later saves to weapon_3, so it overwrites
    // an existing key.
    for (int i = 0; i < 9; ++i)
        store.Save("weapon_" + std::to_string(i), Weapons::WeaponSaveData{true, false, 10, 4, 1, 1, 1, 1});
}

// Mirrors FillProgress as one document, with the weapon fields written out by name.
nlohmann::json ProgressDocument()
{
    nlohmann::json document;
    const char* ints[] = {
        "LevelIndex",   "LevelTextIndex",     "LevelDataIndex",     "LocationIndex",      "Keys",
        "RewardIndex",  "SniperSelectedSkin", "RocketSelectedSkin", "RiffleSelectedSkin", "ChestWeaponIndex",
        "MoveSensivity"};
    for (const char* key : ints)
        document[key] = 1;
    for (const char* key : {"Sounds", "Haptics", "Music"})
        document[key] = true;
    document["Coins"] = 100.0;
    document["RewardFill"] = 0.5;
    // A braced list in which every element is a pair starting with a string becomes a JSON object,
    // not an array.
    for (int i = 0; i < 9; ++i)
        document["weapon_" + std::to_string(i)] = {
            {"Unlocked", true},      {"asReward", false}, {"Damage", 10.0},        {"AmmoCount", 4},
            {"ReloadDuration", 1.0}, {"FireRate", 1.0},   {"RecoilStrength", 1.0}, {"AimSpeed", 1.0}};
    return document;
}

void SaveStoreSaveInt(benchmark::State& state)
{
    // Keeps messages below warning level out of the measured saves.
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    // Declared before the store so that it is destroyed after it, and the folder is removed once
    // the store is gone.
    ScratchDirectory dir;
    Engine::SaveStore store(Engine::StorageDatabase::Open(dir.Path()));
    FillProgress(store);
    int value = 0;
    Bench::AllocationScope allocations;
    // LevelIndex already exists, so no pass adds a key. The first pass writes 1, the value already
    // stored, and later ones write 2, 3 and so on.
    for (auto _ : state)
        store.Save("LevelIndex", ++value);
    // kAvgIterations makes the library divide the total by the iteration count, so the raw count
    // is passed.
    state.counters["allocs/save"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(SaveStoreSaveInt)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void SaveStoreSaveRecord(benchmark::State& state)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    ScratchDirectory dir;
    Engine::SaveStore store(Engine::StorageDatabase::Open(dir.Path()));
    FillProgress(store);
    Weapons::WeaponSaveData record{true, false, 10, 4, 1, 1, 1, 1};
    for (auto _ : state)
    {
        // Damage starts at 10, so the first save writes 11 and the record differs from the stored
        // one.
        record.Damage += 1.0f;
        store.Save("weapon_3", record);
    }
}
BENCHMARK(SaveStoreSaveRecord)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// The same upsert on a bare connection with synchronous=FULL (a sync of the
// log on every commit), to show what power-cut durability per save would cost.
void SqliteCommitSynchronousFull(benchmark::State& state)
{
    ScratchDirectory dir;
    sqlite3* db = nullptr;
    sqlite3_open((dir.Path() / "full.db").c_str(), &db);
    // The primary key on the key column is what the ON CONFLICT(key) clause below relies on.
    // Without a unique constraint there, SQLite would refuse to prepare the statement.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE saves(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value TEXT NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    // Prepared once, so parsing the SQL is not timed. The first step inserts the row and the
    // following ones update it, each in its own implicit transaction.
    sqlite3_prepare_v2(db,
                       "INSERT INTO saves(key, type, value) VALUES('LevelIndex', 'int', ?1) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    int value = 0;
    for (auto _ : state)
    {
        const std::string text = std::to_string(++value);
        // SQLITE_TRANSIENT makes SQLite take its own copy. The binding outlives reset, while the
        // string is gone at the end of the pass.
        sqlite3_bind_text(upsert, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(upsert);
        // A statement that has been stepped must be reset before a parameter can be bound again.
        sqlite3_reset(upsert);
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(SqliteCommitSynchronousFull)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// The baseline: the whole progress as one JSON file, rewritten safely (temp
// file, fsync, rename) on each change.
void JsonFileRewritePerChange(benchmark::State& state)
{
    ScratchDirectory dir;
    const fs::path file = dir.Path() / "progress.json";
    // Placed in the same folder as the target, since rename cannot move a file across file
    // systems.
    const fs::path temp = dir.Path() / "progress.json.tmp";
    nlohmann::json document = ProgressDocument();
    int value = 0;
    for (auto _ : state)
    {
        // One number changes, yet dump serializes all 25 keys again, and that is the cost being
        // compared.
        document["LevelIndex"] = ++value;
        const std::string text = document.dump();
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The checks run left to right, so nothing is written without a descriptor and nothing is
        // synced after a failed write. A short write counts as a failure too. The sync comes
        // before the rename so that the final name is given to contents already flushed.
        if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            fsync(fd) != 0)
        {
            state.SkipWithError("could not write the save file");
            break;
        }
        close(fd);
        std::rename(temp.c_str(), file.c_str());
    }
    // Size of the compact text after the last change. It grows slightly with the digits of
    // LevelIndex, so longer runs can report a few bytes more.
    state.counters["bytes"] = static_cast<double>(document.dump().size());
}
BENCHMARK(JsonFileRewritePerChange)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
