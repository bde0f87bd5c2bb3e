/*
 * Gives content tests a world in which real templates can be spawned and the log inspected. The
 * constructor registers the engine's and the game's types in the global registry, so they are
 * known before a derived test spawns anything.
 */
#include "tests/content/ContentTestWorld.h"

#include "engine/content/Instantiate.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/Template.h"
#include "game/GameTypes.h"

#include <algorithm>
#include <filesystem>

ContentTestWorld::ContentTestWorld() : database(LONGSHOT_CONTENT_DIR)
{
    Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
    // Scenery and props carry the game's hit receivers.
    RegisterGameTypes(Engine::TypeRegistry::Global());
}

Engine::SceneObject* ContentTestWorld::Spawn(const std::string& path)
{
    auto source = database.LoadTemplate(path);
    if (!source)
    {
        std::string errors;
        for (const auto& error : database.Errors())
            errors += error.ToString() + "\n";
        // Records a failure without ending the test, so callers have to cope with the null that
        // follows.
        ADD_FAILURE() << path << " does not load:\n" << errors;
        return nullptr;
    }
    return Engine::Instantiate(engine, *source);
}

// Directory iteration has no fixed order, so sorting makes the result repeatable. The folder must
// exist, or the iterator throws.
std::vector<std::string> ContentTestWorld::JsonFilesUnder(const std::string& folder)
{
    const std::filesystem::path root(LONGSHOT_CONTENT_DIR);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string ContentTestWorld::Problems() const
{
    std::string text;
    // Info lines are left out, so an empty result means no warnings or errors were captured.
    for (const auto& line : logs.Lines())
        if (line.level == Engine::LogLevel::Warning || line.level == Engine::LogLevel::Error)
            text += line.text + "\n";
    return text;
}
