#pragma once

#include "engine/scene/SceneSource.h"

#include <memory>
#include <string>

namespace Engine
{
class ContentDatabase;

// Scenes from content: the ordered list in content/build.json, each scene
// built from content/scenes/<name>.json. Parsed scenes are cached by the
// database, so reloading "Main" for every level parses nothing.
class ContentSceneSource final : public SceneSource
{
public:
    explicit ContentSceneSource(std::shared_ptr<ContentDatabase> database);

    int SceneCount() const override;
    std::string SceneNameAt(int buildIndex) const override;
    bool BuildScene(const std::string& name, Engine& engine) override;

    ContentDatabase& Database() const { return *_database; }

private:
    std::shared_ptr<ContentDatabase> _database;
};
} // namespace Engine
