/*
 * Keeps integers in a map for the life of the object; nothing is written to the device.
 */
#include "game/toolkit/core/MemoryPreferences.h"

namespace Korrin::KorrinToolKit::Runtime
{
int MemoryPreferences::GetInt(const std::string& key, int defaultValue) const
{
    // find leaves the map unchanged, so reading a missing key doesn't make Has true. A stored 0 is
    // returned as 0, not as the default.
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void MemoryPreferences::SetInt(const std::string& key, int value)
{
    _values[key] = value;
}
} // namespace Korrin::KorrinToolKit::Runtime
