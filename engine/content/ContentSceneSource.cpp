/*
 * Serves scenes by build index or name from a shared ContentDatabase. The first question about
 * scenes makes the database read build.json, and BuildScene then loads the scene as a template and
 * instantiates its roots in the engine.
 */
#include "engine/content/ContentSceneSource.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Engine
{
ContentSceneSource::ContentSceneSource(std::shared_ptr<ContentDatabase> database)
    : _database(std::move(database))
{
}

int ContentSceneSource::SceneCount() const
{
    return static_cast<int>(_database->SceneNames().size());
}

std::string ContentSceneSource::SceneNameAt(int buildIndex) const
{
    const auto& names = _database->SceneNames();
    // With two scenes, 0 and 1 are valid, while -1 and 2 give an empty name.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(names.size()))
        return "";
    return names[static_cast<std::size_t>(buildIndex)];
}

bool ContentSceneSource::BuildScene(const std::string& name, Engine& engine)
{
    const auto& names = _database->SceneNames();
    if (std::find(names.begin(), names.end(), name) == names.end())
    {
        Log::Error("content: scene \"{}\" is not in build.json", name);
        return false;
    }
    std::shared_ptr<const Template> scene = _database->LoadScene(name);
    // Nothing has been instantiated at this point, so a broken scene adds no objects to the
    // engine.
    if (!scene)
        return false;
    scene->InstantiateRoots(engine);
    return true;
}
} // namespace Engine
