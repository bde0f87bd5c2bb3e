/*
 * Turns content paths into parsed templates, scenes and assets. A public load normalises the path
 * into a key, looks in the cache, resolves the path to a file on disk, parses it and has its
 * contents read into a new object. The caches also remember failures, so a broken file is not
 * parsed again. Problems are appended to the shared _errors list, and a public load notes the
 * list's size at the start so that Report can log what was added. Template and asset entries are
 * cached before their contents are read, which is what lets content refer back to itself.
 */
#include "engine/content/ContentDatabase.h"

#include "engine/content/ReadContext.h"
#include "engine/content/Template.h"
#include "engine/content/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/scene/Layers.h"

#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Engine
{
namespace fs = std::filesystem;

namespace
{
// Compares whole path components, not characters: with root /data/content, the path
// /data/content2/a.json fails at "content2", although it starts with the same text. Both paths
// must be canonical, or a ".." or a link could hide where the file really is.
bool IsInside(const fs::path& root, const fs::path& path)
{
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p)
    {
        if (p == path.end() || *r != *p)
            return false;
    }
    return true;
}

bool ParseText(std::string_view text, Json& out, std::string& error)
{
    try
    {
        out = Json::parse(text.begin(), text.end());
        return true;
    }
    catch (const Json::exception& e)
    {
        error = e.what();
        // The library prefixes its own id ("[json.exception.parse_error.101] ").
        if (auto at = error.find("] "); error.rfind("[json.exception.", 0) == 0 && at != std::string::npos)
            error = error.substr(at + 2);
        return false;
    }
}
} // namespace

ContentDatabase::ContentDatabase(fs::path root, const TypeRegistry& registry)
    : _root(std::move(root)), _registry(registry)
{
    std::error_code ec;
    // Resolve compares canonical file paths with this one, so links in the root itself must be
    // resolved too. The weak form accepts a root that does not exist yet; if it fails, the path is
    // only tidied as text.
    _canonicalRoot = fs::weakly_canonical(_root, ec);
    if (ec)
        _canonicalRoot = _root.lexically_normal();
}

ContentDatabase::~ContentDatabase() = default;

// The cache key: "./bots/Enemy.json" and "bots/x/../Enemy.json" both become "bots/Enemy.json", so
// different spellings share one entry. This works on the text alone and follows no links.
std::string ContentDatabase::Key(const std::string& path) const
{
    return fs::path(path).lexically_normal().generic_string();
}

std::optional<fs::path> ContentDatabase::Resolve(const std::string& path, std::string& error) const
{
    if (path.empty())
    {
        error = "empty asset path";
        return std::nullopt;
    }
    const fs::path relative = fs::path(path).lexically_normal();
    // Checked after normalising, so "a/../b.json" passes as "b.json", while "a/../../b.json"
    // becomes "../b.json" and is refused. Backslashes are looked for in the original text and
    // refused on every platform, because they separate directories on Windows but are ordinary
    // file name characters elsewhere.
    const bool escapes = relative.is_absolute() || relative.has_root_directory() ||
                         relative.has_root_name() || (!relative.empty() && *relative.begin() == "..") ||
                         path.find('\\') != std::string::npos;
    if (escapes)
    {
        error = fmt::format("asset path \"{}\" leaves the content directory", path);
        return std::nullopt;
    }
    const fs::path full = _root / relative;
    std::error_code ec;
    // Must come before fs::canonical, which fails on a missing file; the caller would then be told
    // that the path leaves the directory.
    if (!fs::exists(full, ec))
    {
        error = fmt::format("asset \"{}\" does not exist", path);
        return std::nullopt;
    }
    // A symbolic link may point anywhere; only the resolved file counts.
    const fs::path canonical = fs::canonical(full, ec);
    if (ec || !IsInside(_canonicalRoot, canonical))
    {
        error = fmt::format("asset path \"{}\" leaves the content directory", path);
        return std::nullopt;
    }
    // Catches directories: "a/.." normalises to ".", which is the root itself and passes the
    // checks above.
    if (!fs::is_regular_file(canonical, ec))
    {
        error = fmt::format("asset \"{}\" is not a file", path);
        return std::nullopt;
    }
    return canonical;
}

bool ContentDatabase::ReadJson(const std::string& key, const fs::path& file, Json& out)
{
    // Binary mode hands the parser the bytes as they are stored. An empty file yields empty text,
    // which is reported as invalid JSON.
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        _errors.push_back({key, "", "cannot be read"});
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!ParseText(text.str(), out, error))
    {
        _errors.push_back({key, "", "invalid JSON: " + error});
        return false;
    }
    return true;
}

// Logs from fromIndex on, skipping what is below the _reported mark, so no error is logged twice.
// With five errors, a mark of 3 and fromIndex 2, it logs entries 3 and 4 and moves the mark to 5.
// The mark moves even while logging is off, so turning it on later does not bring out old errors.
void ContentDatabase::Report(std::size_t fromIndex)
{
    if (_logErrors)
        for (std::size_t i = std::max(fromIndex, _reported); i < _errors.size(); ++i)
            Log::Error("content: {}", _errors[i].ToString());
    _reported = std::max(_reported, _errors.size());
}

std::shared_ptr<const Template> ContentDatabase::LoadTemplate(std::string_view path)
{
    const std::size_t before = _errors.size();
    // The empty file name marks a direct request rather than a reference from content.
    // LoadTemplateFor tests for it, so asking again for a failed template returns null without
    // adding another error.
    ReadContext caller(this, _registry, "", _errors);
    auto loaded = LoadTemplateFor(std::string(path), caller, false);
    Report(before);
    return loaded;
}

std::shared_ptr<const Template> ContentDatabase::LoadScene(std::string_view name)
{
    const std::size_t before = _errors.size();
    const std::string path = fmt::format("scenes/{}.json", name);
    std::shared_ptr<const Template> scene;
    std::string error;
    // Names with a slash are refused, so a scene is looked up directly in scenes/. The branches
    // after this run in order of cost: first the cache, where a failed scene gives null without a
    // new error, then the disk.
    if (name.empty() || name.find('/') != std::string_view::npos)
        _errors.push_back({"build.json", "", fmt::format("\"{}\" is not a scene name", name)});
    else if (auto cached = _templates.find(Key(path)); cached != _templates.end())
        scene = cached->second.failed ? nullptr : cached->second.value;
    else if (auto file = Resolve(path, error))
        scene = LoadTemplateFile(Key(path), *file, true);
    else
        _errors.push_back({path, "", fmt::format("scene \"{}\": {}", name, error)});
    Report(before);
    return scene;
}

std::shared_ptr<void> ContentDatabase::LoadAnyAsset(std::string_view path)
{
    const std::size_t before = _errors.size();
    const std::string key = Key(std::string(path));
    std::shared_ptr<void> asset;
    if (auto it = _assets.find(key); it != _assets.end())
        asset = it->second.failed ? nullptr : it->second.asset;
    else if (std::string error; auto file = Resolve(std::string(path), error))
        asset = LoadAssetFile(key, *file, nullptr, nullptr);
    else
        _errors.push_back({key, "", error});
    Report(before);
    return asset;
}

std::shared_ptr<void> ContentDatabase::LoadAsset(std::string_view path, const TypeInfo& type)
{
    const std::size_t before = _errors.size();
    ReadContext caller(this, _registry, "", _errors);
    auto loaded = LoadAssetFor(std::string(path), type, caller);
    Report(before);
    return loaded;
}

std::shared_ptr<const Template> ContentDatabase::LoadTemplateFor(const std::string& path,
                                                                 ReadContext& referrer, bool nested)
{
    const std::string key = Key(path);
    // Catches cycles between nested templates. If A nests B and B nests A, both keys are in
    // _expanding when B asks for A, so the error lands in B, where the reference is written. A
    // plain field reference is not nested and may point back.
    if (nested && _expanding.count(key))
    {
        referrer.Error(fmt::format("template \"{}\" includes itself", path));
        return nullptr;
    }
    if (auto it = _templates.find(key); it != _templates.end())
    {
        // Its own errors were reported when it was first read; this user
        // must fail too, or it would load with a piece missing.
        if (it->second.failed)
        {
            if (!referrer.File().empty())
                referrer.Error(fmt::format("template \"{}\" has errors", path));
            return nullptr;
        }
        if (nested && !it->second.value->IsComplete())
        {
            referrer.Error(fmt::format("template \"{}\" includes itself", path));
            return nullptr;
        }
        // For a reference that is not nested this may be a template still being read. The caller
        // shares the same object, so it sees the rest once reading ends.
        return it->second.value;
    }
    std::string error;
    auto file = Resolve(path, error);
    if (!file)
    {
        // Nothing is cached for a path that does not resolve, so each reference to a missing file
        // is reported at its own place.
        referrer.Error(error);
        return nullptr;
    }
    return LoadTemplateFile(key, *file, false);
}

std::shared_ptr<const Template> ContentDatabase::LoadTemplateFile(const std::string& key,
                                                                  const fs::path& file, bool scene)
{
    if (auto it = _templates.find(key); it != _templates.end())
        return it->second.failed ? nullptr : it->second.value;
    auto& entry = _templates[key];
    entry.value = std::make_shared<Template>();
    entry.value->_path = key;
    Json document;
    if (!ReadJson(key, file, document))
    {
        entry.failed = true;
        return nullptr;
    }
    // Insert before reading, so that a template referring to itself through
    // a field gets this (still incomplete) entry instead of recursing.
    std::shared_ptr<Template> result = entry.value;
    // The key stays in the set only while the loader runs; left behind, it would make every later
    // nested use look like a cycle.
    _expanding.insert(key);
    TemplateLoader loader(this, _registry, key, _errors);
    const bool ok = scene ? loader.ReadScene(document, *result) : loader.ReadTemplate(document, *result);
    _expanding.erase(key);
    if (!ok)
    {
        _templates[key].failed = true;
        return nullptr;
    }
    return result;
}

std::shared_ptr<const Template> ContentDatabase::ParseTemplate(std::string_view text, const std::string& path)
{
    const std::size_t before = _errors.size();
    // The result goes into neither _templates nor _expanding. A reference to the same path from
    // within the text is therefore looked up like any other, in the cache or on disk.
    auto result = std::make_shared<Template>();
    result->_path = path;
    Json document;
    std::string error;
    bool ok = false;
    if (!ParseText(text, document, error))
    {
        _errors.push_back({path, "", "invalid JSON: " + error});
    }
    else
    {
        TemplateLoader loader(this, _registry, path, _errors);
        ok = loader.ReadTemplate(document, *result);
    }
    Report(before);
    return ok ? result : nullptr;
}

std::shared_ptr<void> ContentDatabase::LoadAssetFor(const std::string& path, const TypeInfo& type,
                                                    ReadContext& referrer)
{
    const std::string key = Key(path);
    if (auto it = _assets.find(key); it != _assets.end())
    {
        // Must be tested before the type: an entry that failed early still has a null type, which
        // the mismatch message below would dereference.
        if (it->second.failed)
        {
            if (!referrer.File().empty())
                referrer.Error(fmt::format("asset \"{}\" has errors", path));
            return nullptr;
        }
        // Types are compared by address, so the caller must pass the registry's own TypeInfo and
        // not a copy.
        if (it->second.type != &type)
        {
            referrer.Error(fmt::format("expected an asset of type {}, \"{}\" is of type {}", type.name, path,
                                       it->second.type->name));
            return nullptr;
        }
        return it->second.asset;
    }
    std::string error;
    auto file = Resolve(path, error);
    if (!file)
    {
        referrer.Error(error);
        return nullptr;
    }
    return LoadAssetFile(key, *file, &type, &referrer);
}

std::shared_ptr<void> ContentDatabase::LoadAssetFile(const std::string& key, const fs::path& file,
                                                     const TypeInfo* wanted, ReadContext* referrer)
{
    Json document;
    if (!ReadJson(key, file, document))
    {
        _assets[key].failed = true;
        return nullptr;
    }
    ReadContext context(this, _registry, key, _errors);
    // Taken after the file has parsed; the check at the end compares against it to see whether
    // reading the contents added errors.
    const std::size_t before = _errors.size();
    if (!document.is_object())
    {
        context.Error(fmt::format("expected a data asset {{\"type\": ..., \"fields\": {{...}}}}, found {}",
                                  DescribeJson(document)));
        _assets[key].failed = true;
        return nullptr;
    }
    auto typeIt = document.find("type");
    if (typeIt == document.end() || !typeIt->is_string())
    {
        context.Error("expected \"type\" naming the asset's type");
        _assets[key].failed = true;
        return nullptr;
    }
    const std::string& typeName = typeIt->get_ref<const std::string&>();
    const TypeInfo* actual = _registry.Find(typeName);
    if (!actual || actual->isComponent)
    {
        ReadContext::Scope scope(context, "type");
        context.Error(actual ? fmt::format("\"{}\" is a component type, not a data asset type", typeName)
                             : fmt::format("unknown asset type \"{}\"", typeName));
        _assets[key].failed = true;
        return nullptr;
    }
    // LoadAnyAsset passes no wanted type, so whatever the file declares is accepted and the
    // comparison below always passes.
    if (!wanted)
        wanted = actual;
    if (actual != wanted)
    {
        // The file itself may be fine; the reference to it is wrong.
        const std::string message =
            fmt::format("expected an asset of type {}, \"{}\" is of type {}", wanted->name, key, typeName);
        if (referrer)
            referrer->Error(message);
        else
            context.Error(message);
        // Leaves no cache entry, so a later request with the right type can still load the file.
        return nullptr;
    }
    const TypeInfo& type = *wanted;
    if (!type.createShared)
    {
        context.Error(fmt::format("{} cannot be created from content", type.name));
        _assets[key].failed = true;
        return nullptr;
    }
    // Stored with its type before the fields are read, so a field that leads back to this asset
    // finds the entry instead of reading the file again without end. Such a field receives the
    // object while it is still being filled.
    AssetEntry& entry = _assets[key];
    entry.type = &type;
    entry.asset = type.createShared();
    std::shared_ptr<void> asset = entry.asset;
    for (const auto& [name, value] : document.items())
    {
        ReadContext::Scope scope(context, name);
        if (name == "type")
            continue;
        if (name == "fields")
            ReadFields(value, asset.get(), type, context);
        else
            context.Error(fmt::format("unknown key \"{}\" (expected type, fields)", name));
    }
    // Errors from other files loaded by the fields count as well, so an asset also fails when
    // something it refers to breaks. If the list held 3 errors before and holds 4 now, the load
    // fails; the entry keeps its object, but lookups test the failed flag first.
    if (_errors.size() != before)
    {
        _assets[key].failed = true;
        return nullptr;
    }
    return asset;
}

// "layers": {"8": "Bots", "9": "Player"} names the project's user layers.
void ContentDatabase::ReadLayers(const Json& json, ReadContext& context)
{
    if (!json.is_object())
    {
        context.Error(
            fmt::format("expected an object of layer names by number, found {}", DescribeJson(json)));
        return;
    }
    for (const auto& [number, name] : json.items())
    {
        ReadContext::Scope scope(context, number);
        int layer = -1;
        try
        {
            // stoi stops at the first character that is not a digit, so the length used must match
            // the whole key: "8x" uses 1 of 2 characters and is rejected. Text such as "abc" and
            // numbers too large for an int throw, and end up as -1 too.
            std::size_t used = 0;
            layer = std::stoi(number, &used);
            if (used != number.size())
                layer = -1;
        }
        catch (const std::exception&)
        {
            layer = -1;
        }
        if (layer < 0 || layer >= Layers::Count)
        {
            context.Error(fmt::format("\"{}\" is not a layer number 0-31", number));
            continue;
        }
        if (!name.is_string())
        {
            context.Error(fmt::format("expected a layer name, found {}", DescribeJson(name)));
            continue;
        }
        const std::string& text = name.get_ref<const std::string&>();
        // Repeating a name the layer already has is accepted, so SetLayerName is not given the
        // chance to refuse it as taken.
        if (Layers::LayerToName(layer) == text)
            continue;
        if (!Layers::SetLayerName(layer, text))
            context.Error(
                fmt::format("layer {} cannot be named \"{}\" (built in, or the name is taken)", layer, text));
    }
}

void ContentDatabase::LoadBuild()
{
    if (_buildLoaded)
        return;
    // Set before any reading, so build.json is tried once even if it is missing or broken.
    _buildLoaded = true;
    const std::size_t before = _errors.size();
    const std::string key = "build.json";
    std::string error;
    auto file = Resolve(key, error);
    Json document;
    if (!file)
    {
        // Templates can be read without a build list; only asking for the
        // scenes makes its absence an error.
        _buildError = error;
    }
    else if (ReadJson(key, *file, document))
    {
        ReadContext context(this, _registry, key, _errors);
        if (!document.is_object())
            context.Error(
                fmt::format("expected an object {{\"scenes\": [...]}}, found {}", DescribeJson(document)));
        else
        {
            for (const auto& [name, value] : document.items())
            {
                ReadContext::Scope scope(context, name);
                if (name == "scenes")
                    FieldTraits<std::vector<std::string>>::Codec().Read(value, &_sceneNames, context);
                else if (name == "layers")
                    ReadLayers(value, context);
                else
                    context.Error(fmt::format("unknown key \"{}\" (expected scenes, layers)", name));
            }
            if (_sceneNames.empty())
                context.Error("expected \"scenes\" listing at least one scene");
        }
    }
    Report(before);
}

const std::vector<std::string>& ContentDatabase::SceneNames()
{
    LoadBuild();
    // Reports a build.json that could not be resolved, held back until now by LoadBuild. Clearing
    // the text makes this happen once; later calls just return the empty list.
    if (!_buildError.empty())
    {
        _errors.push_back({"build.json", "", _buildError});
        _buildError.clear();
        Report(_errors.size() - 1);
    }
    return _sceneNames;
}

int ContentDatabase::LayerIndex(std::string_view name)
{
    LoadBuild();
    return Layers::NameToLayer(name);
}
} // namespace Engine
