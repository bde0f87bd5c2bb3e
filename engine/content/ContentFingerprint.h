#pragma once

#include <filesystem>
#include <string>

namespace Engine
{
// A short text that changes whenever anything in a content tree may have:
// every file's path, size and change time, and the tree's own path. Cheap
// next to reading the files, so a start can tell whether a tree it checked
// before is still the same.
class ContentFingerprint
{
public:
    // Empty when the tree cannot be listed.
    static std::string Of(const std::filesystem::path& root);
};
} // namespace Engine
