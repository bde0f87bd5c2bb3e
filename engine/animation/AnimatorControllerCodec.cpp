/*
 * Turns a JSON path into a shared controller pointer for a content field. Read either leaves the
 * field null, reporting any problem through the context, or fills it from a process-wide cache
 * keyed by resolved file path, loading the file on the first request. Copy shares the pointer, so
 * both fields then refer to the same controller.
 */
#include "engine/animation/AnimatorControllerCodec.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/ReadContext.h"

#include <fmt/format.h>
#include <map>
#include <nlohmann/json.hpp>

namespace Engine
{
namespace
{
using ControllerPtr = std::shared_ptr<const AnimatorController>;

// Parsed controllers by file, for the life of the process: content is never
// written while the game runs.
std::map<std::string, ControllerPtr, std::less<>>& Cache()
{
    static std::map<std::string, ControllerPtr, std::less<>> cache;
    return cache;
}
} // namespace

void AnimatorControllerCodec::Read(const Json& json, void* value, ReadContext& context) const
{
    auto& target = *static_cast<ControllerPtr*>(value);
    // Cleared before any check, so each early return leaves the field null instead of holding an
    // earlier controller.
    target = nullptr;
    if (json.is_null())
        return;
    if (!json.is_string())
    {
        context.Error(fmt::format("expected {}, found {}", Expected(), DescribeJson(json)));
        return;
    }
    const std::string path = json.get<std::string>();
    if (!context.database)
    {
        context.Error(
            fmt::format("animator controller \"{}\" cannot be read without a content directory", path));
        return;
    }
    std::string error;
    const auto file = context.database->Resolve(path, error);
    if (!file)
    {
        context.Error(error);
        return;
    }
    // Normalising lets different spellings of one path share an entry: "a/./b.json" and "a/b.json"
    // give the same key.
    const std::string key = file->lexically_normal().string();
    if (auto it = Cache().find(key); it != Cache().end())
    {
        target = it->second;
        return;
    }
    ContentErrors errors;
    // Opens the resolved path but passes the content path as the name, so errors show what the
    // content wrote.
    ControllerPtr controller = AnimatorController::LoadFile(key, errors, path);
    if (!controller)
    {
        for (const ContentError& problem : errors)
            context.Error(fmt::format("animator controller {}", problem.ToString()));
        return;
    }
    // Reached only on success. A broken file is not cached, so the next field naming it loads it
    // again and gets the errors too.
    Cache().emplace(key, controller);
    target = std::move(controller);
}

void AnimatorControllerCodec::Copy(const void* from, void* to, CopyContext& /*context*/) const
{
    *static_cast<ControllerPtr*>(to) = *static_cast<const ControllerPtr*>(from);
}

const FieldCodec& FieldTraits<std::shared_ptr<const AnimatorController>>::Codec()
{
    static const AnimatorControllerCodec codec;
    return codec;
}
} // namespace Engine
