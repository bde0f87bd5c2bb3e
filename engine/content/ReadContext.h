#pragma once

#include "engine/content/ContentError.h"
#include "engine/content/FieldCodec.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine
{
class ContentDatabase;
class TypeRegistry;

// An object or component reference read from a template, kept as a path
// until the whole tree is known.
struct PendingRef
{
    std::string path;
    std::string component; // type name, or empty for "the first that fits"
    std::string pointer;   // where it was written, for errors
    const RefCodecBase* codec = nullptr;
    // Already resolved (taken over from a nested template).
    bool resolved = false;
    int node = -1;
    int componentIndex = -1;
};

// Keyed by the address of the Ref inside the prototype being read.
using PendingRefs = std::unordered_map<const void*, PendingRef>;

// State of reading one content file: where we are (a JSON pointer), where
// errors go, and where references are parked.
class ReadContext
{
public:
    ReadContext(ContentDatabase* database, const TypeRegistry& registry, std::string file,
                ContentErrors& errors);

    void Error(std::string message);
    void ErrorAt(const std::string& pointer, std::string message);
    std::size_t ErrorCount() const { return _errors.size(); }
    const std::string& Pointer() const { return _pointer; }
    const std::string& File() const { return _file; }

    // Appends one step to the pointer for its lifetime.
    class Scope
    {
    public:
        Scope(ReadContext& context, std::string_view key);
        Scope(ReadContext& context, std::size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& _context;
        std::size_t _length;
    };

    ContentDatabase* database;
    const TypeRegistry& registry;
    // Null where object references make no sense (data assets).
    PendingRefs* refs = nullptr;

private:
    std::string _file;
    std::string _pointer;
    ContentErrors& _errors;
};

// Reads the members of a JSON object into the fields of `object`; keys that
// name no field are errors.
void ReadFields(const Json& json, void* object, const TypeInfo& type, ReadContext& context);
// "a number", "a string", "an object": what a JSON value is, for errors.
std::string DescribeJson(const Json& json);
} // namespace Engine
