#pragma once

namespace Engine
{
class SceneObject;
}

namespace Helpers
{
// Operations on whole object trees.
class SceneObjectHelper
{
public:
    // Sets the layer of the object and every descendant, inactive ones included.
    static void SetLayerRecursively(Engine::SceneObject& sceneObject, int layer);
};
} // namespace Helpers
