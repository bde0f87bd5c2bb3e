/*
 * Writes and reads single values in a JSON tree and keeps a path for error messages. A writer or
 * reader is a light handle on one node: Field, AppendElement and Element hand out handles to nodes
 * below it, which share one error text. The tree has to outlive its handles. The Read overloads
 * check the node before they touch the output, so a refused value leaves it unchanged.
 */
#include "engine/storage/SaveValue.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

namespace Engine
{
namespace
{
using Json = nlohmann::json;

Json& Node(void* node)
{
    return *static_cast<Json*>(node);
}
const Json& Node(const void* node)
{
    return *static_cast<const Json*>(node);
}

// The double whose shortest text is the float's own shortest text, so 0.1f is
// stored as 0.1 rather than 0.10000000149011612. Falls back to the exact
// widening in the rare case the short form would not read back as the float.
double StorableDouble(float value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double shortest = 0.0;
    std::from_chars(text, end, shortest);
    return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}
} // namespace

void SaveWriter::Write(bool value)
{
    Node(_node) = value;
}
void SaveWriter::Write(int value)
{
    Node(_node) = value;
}
void SaveWriter::Write(std::string_view value)
{
    Node(_node) = std::string(value);
}

void SaveWriter::Write(float value)
{
    if (!std::isfinite(value))
    {
        Fail("not a finite number");
        return;
    }
    Node(_node) = StorableDouble(value);
}

void SaveWriter::Fail(std::string_view reason)
{
    // The first problem wins and later ones are dropped. The text looks like "stats.speed: not a
    // finite number".
    if (_error && _error->empty())
        *_error = (_path.empty() ? std::string() : _path + ": ") + std::string(reason);
}

void SaveWriter::BeginList()
{
    // Without this, an empty list would leave a fresh node null, which does not read back as a
    // list.
    Node(_node) = Json::array();
}

SaveWriter SaveWriter::AppendElement()
{
    Json& list = Node(_node);
    if (!list.is_array())
        list = Json::array();
    const std::string path = _path + "[" + std::to_string(list.size()) + "]";
    list.push_back(nullptr);
    // Points into the array's storage, which the next append may move, so an element has to be
    // finished before another is added.
    return SaveWriter(&list.back(), path, _error);
}

SaveWriter SaveWriter::Field(std::string_view name)
{
    Json& object = Node(_node);
    if (!object.is_object())
        object = Json::object();
    const std::string path = _path.empty() ? std::string(name) : _path + "." + std::string(name);
    return SaveWriter(&object[std::string(name)], path, _error);
}

bool SaveReader::Fail(std::string_view expected) const
{
    if (_error && _error->empty())
    {
        const std::string where = _path.empty() ? std::string() : _path + ": ";
        *_error = where + "expected " + std::string(expected) + ", found " + Node(_node).dump();
    }
    return false;
}

bool SaveReader::Read(bool& value) const
{
    if (!Node(_node).is_boolean())
        return Fail("true or false");
    value = Node(_node).get<bool>();
    return true;
}

bool SaveReader::Read(int& value) const
{
    const Json& node = Node(_node);
    // The parser keeps non-negative whole numbers as unsigned and negative ones as signed, so each
    // kind has its own range check. 3000000000 fails here, skips the signed branch and is refused;
    // 5.0 is a floating-point node and is refused too.
    if (node.is_number_unsigned() && node.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX))
    {
        value = static_cast<int>(node.get<std::uint64_t>());
        return true;
    }
    if (node.is_number_integer() && !node.is_number_unsigned())
    {
        const auto wide = node.get<std::int64_t>();
        if (wide >= INT_MIN && wide <= INT_MAX)
        {
            value = static_cast<int>(wide);
            return true;
        }
    }
    return Fail("a whole number that fits an int");
}

bool SaveReader::Read(float& value) const
{
    const Json& node = Node(_node);
    if (!node.is_number())
        return Fail("a number");
    // Whole numbers are accepted as well, so a stored 3 reads as 3.0f.
    const double wide = node.get<double>();
    const auto narrow = static_cast<float>(wide);
    if (!std::isfinite(narrow))
        return Fail("a number in float range");
    value = narrow;
    return true;
}

bool SaveReader::Read(std::string& value) const
{
    if (!Node(_node).is_string())
        return Fail("a text");
    value = Node(_node).get<std::string>();
    return true;
}

bool SaveReader::IsList() const
{
    return Node(_node).is_array();
}
bool SaveReader::IsObject() const
{
    return Node(_node).is_object();
}
std::size_t SaveReader::Size() const
{
    // An object also gives 0, so a loop over the elements does nothing on a node that is no list.
    return Node(_node).is_array() ? Node(_node).size() : 0;
}

SaveReader SaveReader::Element(std::size_t index) const
{
    // The at call throws when the index is out of range or the node is no list, so check Size
    // first.
    return SaveReader(&Node(_node).at(index), _path + "[" + std::to_string(index) + "]", _error);
}

bool SaveReader::HasField(std::string_view name) const
{
    return Node(_node).is_object() && Node(_node).contains(name);
}

SaveReader SaveReader::Field(std::string_view name) const
{
    const std::string path = _path.empty() ? std::string(name) : _path + "." + std::string(name);
    // The at call throws for an absent name, so HasField has to come first.
    return SaveReader(&Node(_node).at(std::string(name)), path, _error);
}
} // namespace Engine
