/*
 * Ties a scratch directory for a storage test to the lifetime of one object.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace StorageTest
{
// A fresh directory under /tmp, removed with everything in it afterwards.
class TempDirectory
{
public:
    TempDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "longshot-storage-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            _path = pattern;
    }
    ~TempDirectory()
    {
        std::error_code ec;
        // Restores the owner's permissions first, because remove_all cannot empty a directory it
        // may not write to. The error code keeps a failure from throwing in the destructor.
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(_path, ec);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};
} // namespace StorageTest
