/*
 * Walks a directory tree, gathers the relative path, size and change time of its regular files,
 * sorts them and folds them into one 64-bit hash. The returned text joins that hash with the file
 * count and the absolute root, so the same files under another root give another text.
 */
#include "engine/content/ContentFingerprint.h"

#include <algorithm>
#include <cstdint>
#include <fmt/format.h>
#include <string_view>
#include <system_error>
#include <vector>

namespace Engine
{
namespace
{
// FNV-1a: not for secrets, only to notice a change.
void Mix(std::uint64_t& hash, std::string_view bytes)
{
    for (unsigned char c : bytes)
    {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
}

void Mix(std::uint64_t& hash, std::uint64_t value)
{
    Mix(hash, std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
}
} // namespace

std::string ContentFingerprint::Of(const std::filesystem::path& root)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(root, error);
    if (error)
        return {};
    struct Entry
    {
        std::string path;
        std::uint64_t size;
        std::int64_t changed;
    };
    std::vector<Entry> entries;
    std::filesystem::recursive_directory_iterator it(absolute, error);
    if (error)
        return {};
    for (const std::filesystem::recursive_directory_iterator end; it != end; it.increment(error))
    {
        if (error)
            return {};
        if (!it->is_regular_file(error))
            continue;
        const auto size = it->file_size(error);
        const auto changed = it->last_write_time(error);
        if (error)
            return {};
        entries.push_back({it->path().lexically_relative(absolute).generic_string(), size,
                           static_cast<std::int64_t>(changed.time_since_epoch().count())});
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops before its
    // own check sees the error; without this test a partial listing would be hashed as a full one.
    if (error)
        return {};
    // Listing order is the file system's; the fingerprint must not be.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const Entry& entry : entries)
    {
        Mix(hash, entry.path);
        // Eight zero bytes part the path, whose length varies, from the numbers, so the two cannot
        // run together.
        Mix(hash, std::uint64_t{0});
        Mix(hash, entry.size);
        Mix(hash, static_cast<std::uint64_t>(entry.changed));
    }
    return fmt::format("{:016x} {} files in {}", hash, entries.size(), absolute.generic_string());
}
} // namespace Engine
