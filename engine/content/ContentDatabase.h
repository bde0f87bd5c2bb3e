#pragma once

#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class ReadContext;
class Template;

// The content directory: reads each file once and hands out the parsed
// result to everyone who asks (a data asset changed at run time is seen by
// every user). Paths are relative to the directory and may not leave it.
//
// Data asset files are {"type": "WeaponData", "fields": {...}}; template and
// scene files are described in TemplateLoader.h; build.json is
// {"scenes": ["Startup", "Main"], "layers": {"8": "Bots"}}.
//
// Every problem becomes a ContentError naming the file and the JSON pointer;
// a file with errors loads as null.
class ContentDatabase
{
public:
    explicit ContentDatabase(std::filesystem::path root,
                             const TypeRegistry& registry = TypeRegistry::Global());
    ~ContentDatabase();
    ContentDatabase(const ContentDatabase&) = delete;
    ContentDatabase& operator=(const ContentDatabase&) = delete;

    const std::filesystem::path& Root() const { return _root; }
    const TypeRegistry& Registry() const { return _registry; }

    std::shared_ptr<const Template> LoadTemplate(std::string_view path);
    // content/scenes/<name>.json
    std::shared_ptr<const Template> LoadScene(std::string_view name);
    std::shared_ptr<void> LoadAsset(std::string_view path, const TypeInfo& type);
    // An asset of whatever type its file declares (for the validator).
    std::shared_ptr<void> LoadAnyAsset(std::string_view path);
    template <typename T> std::shared_ptr<T> LoadAsset(std::string_view path)
    {
        return std::static_pointer_cast<T>(LoadAsset(path, TypeInfoOf<T>()));
    }

    // build.json: the ordered scene list. Its "layers" name the project's
    // user layers (Layers::SetLayerName) when it is first read.
    const std::vector<std::string>& SceneNames();
    // Layers::NameToLayer, after build.json named its layers; -1 when unknown.
    int LayerIndex(std::string_view name);

    // Every error met so far, in the order found.
    const ContentErrors& Errors() const { return _errors; }
    // Errors are also logged as they are found unless turned off (the validator).
    void SetLogErrors(bool log) { _logErrors = log; }

    // Loads on behalf of a field or nested instance; a missing or escaping
    // path is reported where it was written. `nested` marks a template
    // expanded into another one, where a cycle is an error.
    std::shared_ptr<const Template> LoadTemplateFor(const std::string& path, ReadContext& referrer,
                                                    bool nested);
    std::shared_ptr<void> LoadAssetFor(const std::string& path, const TypeInfo& type, ReadContext& referrer);

    // Parses `text` as a template document held at `path` (for tools and
    // the fuzzer: nothing is read from disk but what it refers to).
    std::shared_ptr<const Template> ParseTemplate(std::string_view text, const std::string& path);

    // The file behind a content path, or an error text ("asset path \"../x\" leaves the content directory").
    std::optional<std::filesystem::path> Resolve(const std::string& path, std::string& error) const;

private:
    struct AssetEntry
    {
        std::shared_ptr<void> asset;
        const TypeInfo* type = nullptr;
        bool failed = false;
    };
    struct TemplateEntry
    {
        std::shared_ptr<Template> value;
        bool failed = false;
    };

    std::shared_ptr<const Template> LoadTemplateFile(const std::string& key,
                                                     const std::filesystem::path& file, bool scene);
    std::shared_ptr<void> LoadAssetFile(const std::string& key, const std::filesystem::path& file,
                                        const TypeInfo* wanted, ReadContext* referrer);
    bool ReadJson(const std::string& key, const std::filesystem::path& file, Json& out);
    void LoadBuild();
    void ReadLayers(const Json& json, ReadContext& context);
    void Report(std::size_t fromIndex);
    std::string Key(const std::string& path) const;

    std::filesystem::path _root;
    std::filesystem::path _canonicalRoot;
    const TypeRegistry& _registry;
    ContentErrors _errors;
    std::size_t _reported = 0;
    bool _logErrors = true;
    bool _buildLoaded = false;
    std::string _buildError;
    std::vector<std::string> _sceneNames;
    std::map<std::string, TemplateEntry, std::less<>> _templates;
    std::map<std::string, AssetEntry, std::less<>> _assets;
    std::set<std::string, std::less<>> _expanding; // templates being expanded into others
};
} // namespace Engine
