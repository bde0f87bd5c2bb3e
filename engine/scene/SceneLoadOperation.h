#pragma once

#include <string>

namespace Engine
{
// Progress of one LoadSceneAsync request. The scene manager keeps every
// operation alive for its own lifetime, so a routine may hold the reference
// and poll isDone for as long as it likes.
struct SceneLoadOperation
{
    std::string sceneName;
    bool isDone = false;    // the load has run (or was refused)
    bool succeeded = false; // the scene was found and built without error
    float progress = 0.0f;  // 0 while waiting, 1 once done
    std::string error;      // what went wrong when !succeeded
};
} // namespace Engine
