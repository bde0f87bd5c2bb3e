/*
 * Chooses the store behind all toolkit preferences: the one given to Use, or a built-in memory
 * store. The pointer is not owned, and switching copies no values from one store to the other.
 */
#include "game/toolkit/core/ToolkitPreferences.h"

namespace Korrin::KorrinToolKit::Runtime
{
namespace
{
// Lives until the program exits, so values written to it are found again after Use(nullptr).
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
