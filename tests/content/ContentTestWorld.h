#pragma once

#include "engine/content/ContentDatabase.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

// A test world that reads the game's real content directory.
class ContentTestWorld : public TestWorld
{
protected:
    ContentTestWorld();

    // Instantiates a template from content/, failing the test with the
    // content errors when it does not load.
    Engine::SceneObject* Spawn(const std::string& path);
    // Every .json file below a folder of content/, as content paths, sorted.
    static std::vector<std::string> JsonFilesUnder(const std::string& folder);
    // The text of every warning and error logged so far.
    std::string Problems() const;

    Engine::ContentDatabase database;
};
