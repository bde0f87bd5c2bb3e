#include "engine/storage/Storage.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace Engine
{
namespace
{
// An exclusive lock on <folder>/longshot.lock, held while the descriptor is
// open. The kernel lets go of it when the process ends in any way, so a
// killed game never leaves its folder locked. The file holds the owner's
// process id, only to tell the player which copy holds the folder.
class FolderLock
{
public:
    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept : _fd(other._fd) { other._fd = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept
    {
        std::swap(_fd, other._fd);
        return *this;
    }
    ~FolderLock()
    {
        if (_fd >= 0)
            close(_fd);
    }

    // Empty when the folder is ours (or cannot be locked at all: a folder
    // we may not write into is only read, so it can be shared), else who
    // holds it.
    std::string Take(const std::filesystem::path& folder)
    {
        const auto file = folder / Storage::LockFileName;
        const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
        {
            Log::Warning("The data folder cannot be locked ({}: {}); another copy of the game could use it "
                         "at the same time.",
                         file.string(), std::strerror(errno));
            return {};
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            const int error = errno;
            char holder[32] = {};
            const ssize_t read = pread(fd, holder, sizeof holder - 1, 0);
            close(fd);
            if (error != EWOULDBLOCK)
            {
                Log::Warning("The data folder cannot be locked ({}: {}); another copy of the game could use "
                             "it at the same time.",
                             file.string(), std::strerror(error));
                return {};
            }
            std::string owner =
                read > 0 ? std::string(holder, static_cast<std::size_t>(read)) : std::string();
            owner.erase(owner.find_last_not_of("\n ") + 1);
            const bool digits = !owner.empty() && owner.find_first_not_of("0123456789") == std::string::npos;
            return digits ? "another copy of the game (process " + owner + ") is using it"
                          : std::string("another copy of the game is using it");
        }
        const std::string pid = std::to_string(getpid()) + "\n";
        if (ftruncate(fd, 0) != 0 ||
            pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
            Log::Warning("Could not write the process id into {}.", file.string());
        _fd = fd;
        return {};
    }

private:
    int _fd = -1;
};

struct Stores
{
    std::unique_ptr<SaveStore> saves;
    std::unique_ptr<PreferenceStore> preferences;
    std::string notice;
    FolderLock lock;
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

bool Storage::Open(const std::filesystem::path& directory)
{
    // Our own earlier lock first: a lock is per open file, so this process
    // would otherwise stand in its own way when it reopens the folder.
    Current() = Stores{};
    if (directory.empty())
    {
        const std::string message =
            "No data directory; progress is kept in memory only and will not survive a restart.";
        Log::Error(message);
        Install(StorageDatabase::OpenInMemory(), message);
        return true;
    }
    FolderLock lock;
    if (const std::string refused = lock.Take(directory); !refused.empty())
    {
        const std::string message = fmt::format(
            "The data folder {} is in use: {}. One data folder serves one running game; close the other "
            "copy or give this one its own --data-dir.",
            directory.string(), refused);
        Log::Error(message);
        Install(StorageDatabase::OpenInMemory(), message);
        return false;
    }
    auto database = StorageDatabase::Open(directory);
    std::string notice = database->Notice();
    Install(std::move(database), std::move(notice));
    Current().lock = std::move(lock);
    return true;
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
