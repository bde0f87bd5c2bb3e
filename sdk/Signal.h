#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Sdk
{
// A notification of an outside SDK. Handlers connect and get an id back to
// disconnect with. Connecting is safe from any thread, because some SDK answers
// arrive on worker threads; raising happens on the main thread and works on the
// handlers connected when it began.
template <typename... Args> class Signal
{
public:
    using Handler = std::function<void(Args...)>;
    using ConnectionId = std::uint64_t;

    ConnectionId Connect(Handler handler)
    {
        std::lock_guard lock(_mutex);
        const ConnectionId id = ++_nextId;
        _handlers.push_back({id, std::move(handler)});
        return id;
    }

    // Unknown ids (0, or already disconnected) are ignored.
    void Disconnect(ConnectionId id)
    {
        std::lock_guard lock(_mutex);
        auto it =
            std::find_if(_handlers.begin(), _handlers.end(), [id](const Entry& e) { return e.id == id; });
        if (it != _handlers.end())
            _handlers.erase(it);
    }

    void DisconnectAll()
    {
        std::lock_guard lock(_mutex);
        _handlers.clear();
    }

    std::size_t Count() const
    {
        std::lock_guard lock(_mutex);
        return _handlers.size();
    }

    void Raise(Args... args) const
    {
        std::vector<Entry> snapshot;
        {
            std::lock_guard lock(_mutex);
            snapshot = _handlers;
        }
        for (const auto& entry : snapshot)
            entry.handler(args...);
    }

private:
    struct Entry
    {
        ConnectionId id;
        Handler handler;
    };
    mutable std::mutex _mutex;
    std::vector<Entry> _handlers;
    ConnectionId _nextId = 0;
};
} // namespace Sdk
