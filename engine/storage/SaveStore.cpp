/*
 * Turns typed values into JSON text and back, with a type name stored beside each text. The
 * templates in the class pass in a codec function and an untyped pointer, so the JSON work is done
 * here once for all types. Saving encodes the whole value before it touches the map or the
 * database; loading reads the map only and reports failure, so that the caller can fall back to
 * its default.
 */
#include "engine/storage/SaveStore.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace Engine
{
SaveStore::SaveStore() : SaveStore(StorageDatabase::OpenInMemory()) {}

SaveStore::SaveStore(std::shared_ptr<StorageDatabase> database) : _database(std::move(database))
{
    if (!_database)
    {
        Log::Error("SaveStore made without a database; progress is kept in memory only.");
        _database = StorageDatabase::OpenInMemory();
    }
    _values = _database->TakeSaves();
}

bool SaveStore::HasKey(std::string_view key) const
{
    return _values.find(key) != _values.end();
}

void SaveStore::SaveEncoded(std::string_view key, const std::string& type, WriteFunction write,
                            const void* value)
{
    if (key.empty())
    {
        Log::Warning("SaveStore::Save called with an empty key; nothing saved.");
        return;
    }
    nlohmann::json document;
    std::string error;
    SaveWriter writer(&document, std::string(), &error);
    write(writer, value);
    // The writer reports problems through error, so it has to be checked before the old row is
    // replaced.
    if (!error.empty())
    {
        Log::Warning("Not saving \"{}\": {}; the stored value is left as it was.", key, error);
        return;
    }

    // Memory first: if the disk refuses the write, the session still runs on
    // the value the game just set.
    StorageDatabase::SaveRow row{type, document.dump()};
    auto found = _values.find(key);
    if (found == _values.end())
        found = _values.emplace(std::string(key), std::move(row)).first;
    else
        found->second = std::move(row);
    // Written from the map entry because row has been moved from.
    _database->WriteSave(key, found->second.type, found->second.value);
}

bool SaveStore::LoadEncoded(std::string_view key, const std::string& type, ReadFunction read,
                            void* value) const
{
    const auto found = _values.find(key);
    if (found == _values.end())
        return false;
    const StorageDatabase::SaveRow& row = found->second;
    if (row.type != type)
    {
        Log::Warning("The saved value \"{}\" is stored as {}, not {}; its default is used.", key, row.type,
                     type);
        return false;
    }
    // The last argument turns parse exceptions off; broken text gives a discarded value instead.
    const nlohmann::json document = nlohmann::json::parse(row.value, nullptr, false);
    if (document.is_discarded())
    {
        Log::Warning("The saved value \"{}\" is not readable ({}); its default is used.", key, row.value);
        return false;
    }
    std::string error;
    // A failed read may leave value partly filled; Load then drops it and returns the default.
    if (!read(SaveReader(&document, std::string(), &error), value))
    {
        Log::Warning("The saved value \"{}\" does not read as a {} ({}); its default is used.", key, type,
                     error);
        return false;
    }
    return true;
}
} // namespace Engine
