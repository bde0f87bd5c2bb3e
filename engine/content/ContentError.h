#pragma once

#include <string>
#include <vector>

namespace Engine
{
// One problem found in the content: which file, where in it (a JSON
// pointer, "" for the whole document) and what was expected.
struct ContentError
{
    std::string file;
    std::string pointer;
    std::string message;

    // "templates/bots/Enemy.json: /components/0/fields/health: expected a number, found a string"
    std::string ToString() const;
    friend bool operator==(const ContentError&, const ContentError&) = default;
};

using ContentErrors = std::vector<ContentError>;
} // namespace Engine
