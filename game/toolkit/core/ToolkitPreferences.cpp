#include "game/toolkit/core/ToolkitPreferences.h"

namespace Korrin::KorrinToolKit::Runtime
{
int MemoryPreferences::GetInt(const std::string& key, int defaultValue) const
{
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void MemoryPreferences::SetInt(const std::string& key, int value)
{
    _values[key] = value;
}

namespace
{
MemoryPreferences& Fallback()
{
    static MemoryPreferences preferences;
    return preferences;
}

IPreferences*& CurrentStore()
{
    static IPreferences* preferences = nullptr;
    return preferences;
}
} // namespace

IPreferences& ToolkitPreferences::Current()
{
    IPreferences* preferences = CurrentStore();
    return preferences ? *preferences : Fallback();
}

void ToolkitPreferences::Use(IPreferences* preferences)
{
    CurrentStore() = preferences;
}
} // namespace Korrin::KorrinToolKit::Runtime
