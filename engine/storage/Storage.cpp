/*
 * Holds the process-wide pair of stores and sends both ways of opening through Install, which
 * builds the pair over one shared database and replaces the notice with it. Accessors that need a
 * store call EnsureOpen first, so an in-memory pair appears on demand.
 */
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
    std::string notice;
};

Stores& Current()
{
    // Constructed on the first call, so use during static initialization does not depend on file
    // order.
    static Stores stores;
    return stores;
}

void EnsureOpen()
{
    // Install sets both stores, so testing saves also answers for preferences.
    if (!Current().saves)
        Storage::OpenInMemory();
}
} // namespace

void Storage::Install(std::shared_ptr<StorageDatabase> database, std::string notice)
{
    Current().saves = std::make_unique<SaveStore>(database);
    Current().preferences = std::make_unique<PreferenceStore>(database);
    Current().notice = std::move(notice);
}

void Storage::Open(const std::filesystem::path& directory)
{
    if (directory.empty())
    {
        const std::string message =
            "No data directory; progress is kept in memory only and will not survive a restart.";
        Log::Error(message);
        Install(StorageDatabase::OpenInMemory(), message);
        return;
    }
    auto database = StorageDatabase::Open(directory);
    // Copied out first, because the move below leaves database null.
    std::string notice = database->Notice();
    Install(std::move(database), std::move(notice));
}

void Storage::OpenInMemory()
{
    Install(StorageDatabase::OpenInMemory(), {});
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

const std::string& Storage::Notice()
{
    // Opens nothing: before the first open or after Reset this is simply empty.
    return Current().notice;
}

bool Storage::IsPersistent()
{
    EnsureOpen();
    return Current().saves->IsPersistent();
}
} // namespace Engine
