/*
 * Keeps the shared core's hand-kept reference count right while connection handles are copied,
 * moved and destroyed; dropping a handle gives up its reference but leaves the listener
 * subscribed.
 */
#include "engine/core/Event.h"

namespace Engine
{
// Adopts a reference the caller has already taken, as Event::Subscribe does, so it must not retain
// again.
Connection::Connection(Detail::EventCoreBase* core, std::uint64_t id) : _core(core), _id(id) {}

Connection::Connection(const Connection& other) : _core(other._core), _id(other._id)
{
    Detail::EventCoreBase::Retain(_core);
}

Connection::Connection(Connection&& other) noexcept
    : _core(std::exchange(other._core, nullptr)), _id(std::exchange(other._id, 0))
{
}

Connection& Connection::operator=(Connection other) noexcept
{
    std::swap(_core, other._core);
    std::swap(_id, other._id);
    return *this;
}

Connection::~Connection()
{
    Detail::EventCoreBase::Release(_core);
}

void Connection::Disconnect()
{
    if (!_core)
        return;
    _core->Disconnect(_id);
    // Emptying the handle makes a second call a no-op and leaves the destructor nothing to
    // release.
    Detail::EventCoreBase::Release(std::exchange(_core, nullptr));
    _id = 0;
}

bool Connection::Connected() const
{
    return _core && _core->IsConnected(_id);
}

ScopedConnection& ScopedConnection::operator=(ScopedConnection&& other) noexcept
{
    if (this != &other)
    {
        // Move assignment alone would only drop the old handle's reference and leave its listener
        // subscribed.
        _connection.Disconnect();
        _connection = std::move(other._connection);
    }
    return *this;
}
} // namespace Engine
