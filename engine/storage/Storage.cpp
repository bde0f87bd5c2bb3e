#include "engine/storage/Storage.h"

#include "engine/core/Log.h"

#include <memory>

namespace Engine
{
namespace
{
struct Stores
{
    std::unique_ptr<SaveStore> saves;
    std::unique_ptr<PreferenceStore> preferences;
};

Stores& Current()
{
    static Stores stores;
    return stores;
}

void EnsureOpen()
{
    if (!Current().saves)
        Storage::OpenInMemory();
}
} // namespace

void Storage::Install(std::shared_ptr<StorageDatabase> database)
{
    Current().saves = std::make_unique<SaveStore>(database);
    Current().preferences = std::make_unique<PreferenceStore>(database);
}

void Storage::Open(const std::filesystem::path& directory)
{
    if (directory.empty())
    {
        Log::Error("No data directory; progress is kept in memory only and will not survive a restart.");
        OpenInMemory();
        return;
    }
    Install(StorageDatabase::Open(directory));
}

void Storage::OpenInMemory()
{
    Install(StorageDatabase::OpenInMemory());
}

void Storage::Reset()
{
    Current() = Stores{};
}

SaveStore& Storage::Saves()
{
    EnsureOpen();
    return *Current().saves;
}

PreferenceStore& Storage::Preferences()
{
    EnsureOpen();
    return *Current().preferences;
}

bool Storage::IsPersistent()
{
    EnsureOpen();
    return Current().saves->IsPersistent();
}
} // namespace Engine
