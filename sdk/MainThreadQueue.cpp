/*
 * Holds delayed tasks in an unsorted list under a mutex; Pump advances the clock, takes out what
 * is due, sorts it and runs it.
 */
#include "sdk/MainThreadQueue.h"

#include <algorithm>

namespace Sdk
{
MainThreadQueue& MainThreadQueue::Main()
{
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(Task task, double delaySeconds)
{
    if (!task)
        return;
    std::lock_guard lock(_mutex);
    // Delays count from the last pumped time, and negative ones become zero: after Pump(2.0), a
    // delay of 0.5 is due at 2.5.
    _entries.push_back({_now + std::max(0.0, delaySeconds), ++_sequence, std::move(task)});
}

std::size_t MainThreadQueue::Pump(double now)
{
    std::vector<Entry> due;
    {
        std::lock_guard lock(_mutex);
        // An earlier time never moves the clock back.
        if (now > _now)
            _now = now;
        auto split = std::stable_partition(_entries.begin(), _entries.end(),
                                           [this](const Entry& e) { return e.due > _now; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(_entries.end()));
        _entries.erase(split, _entries.end());
    }
    std::sort(due.begin(), due.end(),
              [](const Entry& a, const Entry& b)
              { return a.due != b.due ? a.due < b.due : a.sequence < b.sequence; });
    // Runs without the lock, since a task may call Post, which locks the same non-recursive mutex.
    for (auto& entry : due)
        entry.task();
    return due.size();
}

double MainThreadQueue::Now() const
{
    std::lock_guard lock(_mutex);
    return _now;
}

std::size_t MainThreadQueue::PendingCount() const
{
    std::lock_guard lock(_mutex);
    return _entries.size();
}

void MainThreadQueue::Clear()
{
    std::lock_guard lock(_mutex);
    _entries.clear();
    _now = 0.0;
}
} // namespace Sdk
