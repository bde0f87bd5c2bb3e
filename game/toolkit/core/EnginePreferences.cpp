/*
 * Passes integer reads and writes straight to the engine's store. It keeps only a reference, so
 * that store must outlive this object.
 */
#include "game/toolkit/core/EnginePreferences.h"

#include "engine/storage/PreferenceStore.h"

namespace Korrin::KorrinToolKit::Runtime
{
int EnginePreferences::GetInt(const std::string& key, int defaultValue) const
{
    return _store.GetInt(key, defaultValue);
}
void EnginePreferences::SetInt(const std::string& key, int value)
{
    _store.SetInt(key, value);
}
} // namespace Korrin::KorrinToolKit::Runtime
