#pragma once

#include "engine/storage/StorageDatabase.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{
// Small integer settings by key (play time, consent flags) that live beside
// the saves in the same database. Values are read once when the store is made
// and written through at once on every change.
class PreferenceStore
{
public:
    // A store of its own in memory, for tests.
    PreferenceStore();
    explicit PreferenceStore(std::shared_ptr<StorageDatabase> database);

    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue) const;

    bool HasKey(std::string_view key) const;
    // False when values only last for this session.
    bool IsPersistent() const { return _database->IsPersistent(); }

private:
    std::shared_ptr<StorageDatabase> _database;
    StorageDatabase::PreferenceRows _values;
};
} // namespace Engine
