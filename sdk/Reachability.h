#pragma once

namespace Sdk
{
// Network reachability of the device. The desktop build is always online
// unless the player starts with --offline.
class Reachability
{
public:
    static bool IsReachable();
    static void SetOffline(bool offline);
};
} // namespace Sdk
