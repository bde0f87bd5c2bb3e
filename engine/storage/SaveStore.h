#pragma once

#include "engine/storage/SaveValue.h"
#include "engine/storage/StorageDatabase.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine
{
// The game's progress: typed values by key (bool, int, float, enumerations by
// name, lists and records by field name). Every Save is committed before it
// returns, unless a SaveTransaction is open on the store (then it commits with
// the others at the transaction's end); every Load names the default for an
// absent key. What was stored is
// read once when the store is made and served from memory afterwards, so a
// failed write still leaves the session with the value the game set.
class SaveStore
{
public:
    // A store of its own in memory, for tests.
    SaveStore();
    explicit SaveStore(std::shared_ptr<StorageDatabase> database);

    template <Saveable T> void Save(std::string_view key, const T& value)
    {
        SaveEncoded(key, SaveCodec<T>::TypeName(), &WriteValue<T>, &value);
    }

    // The stored value, or defaultValue when the key is absent or what is
    // stored does not read as T (with a warning naming the key). A record
    // starts from defaultValue, so fields it never stored keep their default.
    template <Saveable T> T Load(std::string_view key, const T& defaultValue) const
    {
        T result = defaultValue;
        if (!LoadEncoded(key, SaveCodec<T>::TypeName(), &ReadValue<T>, &result))
            return defaultValue;
        return result;
    }

    bool HasKey(std::string_view key) const;
    // False when values only last for this session.
    bool IsPersistent() const { return _database->IsPersistent(); }
    // The database under the store (transactions; tests arm its fail point).
    StorageDatabase& Database() { return *_database; }

private:
    using WriteFunction = void (*)(SaveWriter&, const void*);
    using ReadFunction = bool (*)(const SaveReader&, void*);

    template <typename T> static void WriteValue(SaveWriter& writer, const void* value)
    {
        SaveCodec<T>::Write(writer, *static_cast<const T*>(value));
    }
    template <typename T> static bool ReadValue(const SaveReader& reader, void* value)
    {
        return SaveCodec<T>::Read(reader, *static_cast<T*>(value));
    }

    void SaveEncoded(std::string_view key, const std::string& type, WriteFunction write, const void* value);
    bool LoadEncoded(std::string_view key, const std::string& type, ReadFunction read, void* value) const;

    std::shared_ptr<StorageDatabase> _database;
    StorageDatabase::SaveRows _values;
};
} // namespace Engine
