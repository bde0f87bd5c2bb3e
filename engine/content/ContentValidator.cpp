/*
 * Loads the content of a directory through a private ContentDatabase and gathers the errors. The
 * scenes listed in build.json go first, then the other JSON files in sorted order, each sent to
 * the loader that Classify picks from its path and top-level keys. Templates and scenes that load
 * are also put to the caller's checks, which write to a separate list that is appended to the
 * database's errors at the end.
 */
#include "engine/content/ContentValidator.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

namespace Engine
{
namespace fs = std::filesystem;

namespace
{
enum class FileKind
{
    Skip,
    Template,
    Asset,
    Scene,
};

// The order of the tests decides: the scenes/ prefix wins before the file is opened, and "type"
// wins over the template keys, so a file with both "type" and "name" is an asset.
FileKind Classify(const std::string& relative, const fs::path& file)
{
    if (relative.rfind("scenes/", 0) == 0)
        return FileKind::Scene;
    std::ifstream in(file, std::ios::binary);
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw that
    // would end the whole run.
    Json document = Json::parse(in, nullptr, false);
    // Broken JSON: let the template loader report it with its own message.
    if (document.is_discarded())
        return FileKind::Template;
    if (!document.is_object())
        return FileKind::Skip;
    if (document.contains("type"))
        return FileKind::Asset;
    for (const char* key : {"name", "components", "children", "template"})
        if (document.contains(key))
            return FileKind::Template;
    return FileKind::Skip;
}
} // namespace

ContentErrors ValidateContent(const fs::path& directory)
{
    return ValidateContent(directory, TypeRegistry::Global());
}

ContentErrors ValidateContent(const fs::path& directory, const TypeRegistry& registry)
{
    return ValidateContent(directory, registry, {});
}

ContentErrors ValidateContent(const fs::path& directory, const TypeRegistry& registry,
                              const std::vector<TemplateCheck>& checks)
{
    std::error_code ec;
    if (!fs::is_directory(directory, ec))
        return {ContentError{directory.string(), "", "is not a content directory"}};

    ContentDatabase database(directory, registry);
    database.SetLogErrors(false);
    ContentErrors found;
    auto check = [&](const std::shared_ptr<const Template>& loaded)
    {
        if (loaded)
            for (const TemplateCheck& rule : checks)
                rule(*loaded, found);
    };
    // Remembers the listed scenes by relative path, "Main" as "scenes/Main.json", so the walk
    // below does not put them to the checks twice.
    std::set<std::string> scenes;
    for (const std::string& scene : database.SceneNames())
    {
        scenes.insert("scenes/" + scene + ".json");
        check(database.LoadScene(scene));
    }

    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(directory, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    {
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back(fs::relative(it->path(), directory, ec).generic_string());
    }
    // Directory order is up to the file system; sorting makes the order of the errors repeatable.
    std::sort(files.begin(), files.end());
    for (const std::string& relative : files)
    {
        if (relative == "build.json" || scenes.count(relative))
            continue;
        switch (Classify(relative, directory / relative))
        {
        case FileKind::Scene:
            check(database.LoadScene(fs::path(relative).stem().string()));
            break;
        case FileKind::Template:
            check(database.LoadTemplate(relative));
            break;
        case FileKind::Asset:
            database.LoadAnyAsset(relative);
            break;
        case FileKind::Skip:
            break;
        }
    }
    ContentErrors errors = database.Errors();
    errors.insert(errors.end(), found.begin(), found.end());
    return errors;
}
} // namespace Engine
