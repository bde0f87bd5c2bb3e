/*
 * One process-wide atomic flag, initially online, which any thread may read or set.
 */
#include "sdk/Reachability.h"

#include <atomic>

namespace Sdk
{
namespace
{
std::atomic<bool> offline{false};
}

bool Reachability::IsReachable()
{
    return !offline.load();
}
void Reachability::SetOffline(bool value)
{
    offline.store(value);
}
} // namespace Sdk
