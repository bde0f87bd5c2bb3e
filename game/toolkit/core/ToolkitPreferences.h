#pragma once

#include "game/toolkit/core/IPreferences.h"
#include "game/toolkit/core/MemoryPreferences.h"

namespace Korrin::KorrinToolKit::Runtime
{
// The preference store the toolkit reads and writes.
class ToolkitPreferences
{
public:
    static IPreferences& Current();
    // nullptr goes back to the in-memory store. The store must outlive its use.
    static void Use(IPreferences* preferences);
};
} // namespace Korrin::KorrinToolKit::Runtime
