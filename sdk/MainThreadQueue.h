#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace Sdk
{
// Where the SDK stand-ins put their notifications so that the game receives
// them on the main thread, as the real SDKs promise. The program calls Pump
// once per frame with its real-time clock; tests pump by hand. Posting is safe
// from any thread.
class MainThreadQueue
{
public:
    using Task = std::function<void()>;

    // The queue every SDK stand-in posts to.
    static MainThreadQueue& Main();

    // Runs `task` at the first Pump whose time is at least the last pumped
    // time plus `delaySeconds`.
    void Post(Task task, double delaySeconds = 0.0);

    // Runs, in due order (ties in posting order), every task due at `now`.
    // Tasks posted while pumping wait for the next Pump, so a task that posts
    // again cannot starve the frame. Returns how many ran.
    std::size_t Pump(double now);

    // Time of the last Pump.
    double Now() const;
    std::size_t PendingCount() const;
    // Drops every task and rewinds the clock (tests).
    void Clear();

private:
    struct Entry
    {
        double due;
        std::uint64_t sequence;
        Task task;
    };
    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
    std::uint64_t _sequence = 0;
    double _now = 0.0;
};
} // namespace Sdk
