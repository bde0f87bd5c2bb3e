/*
 * Serves integer preferences from a map filled once at construction. Reads look only at the map,
 * while SetInt changes the map and then the database, so the two agree as long as writes succeed.
 */
#include "engine/storage/PreferenceStore.h"

#include "engine/core/Log.h"

namespace Engine
{
PreferenceStore::PreferenceStore() : PreferenceStore(StorageDatabase::OpenInMemory()) {}

PreferenceStore::PreferenceStore(std::shared_ptr<StorageDatabase> database) : _database(std::move(database))
{
    if (!_database)
    {
        Log::Error("PreferenceStore made without a database; values are kept in memory only.");
        // The other methods use _database without a check, so it must not stay null.
        _database = StorageDatabase::OpenInMemory();
    }
    _values = _database->TakePreferences();
}

void PreferenceStore::SetInt(std::string_view key, int value)
{
    if (key.empty())
    {
        Log::Warning("PreferenceStore::SetInt called with an empty key; nothing stored.");
        return;
    }
    // The memory copy is updated even if the write fails, so the session goes
    // on with the value the game just set.
    auto found = _values.find(key);
    if (found == _values.end())
        _values.emplace(std::string(key), value);
    else
        found->second = value;
    _database->WritePreference(key, value);
}

// The default is only returned, not stored, so HasKey stays false for that key.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const
{
    const auto found = _values.find(key);
    return found == _values.end() ? defaultValue : found->second;
}

bool PreferenceStore::HasKey(std::string_view key) const
{
    return _values.find(key) != _values.end();
}
} // namespace Engine
