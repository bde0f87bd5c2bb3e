/*
 * Puts a whole object tree on one layer by walking it from the root, after a single range check
 * that rejects a bad layer before any object is touched.
 */
#include "game/common/SceneObjectHelper.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace Helpers
{
void SceneObjectHelper::SetLayerRecursively(Engine::SceneObject& sceneObject, int layer)
{
    if (layer < 0 || layer > 31)
    {
        // One report for the tree instead of one per object.
        Engine::Log::Error("SetLayerRecursively: layer {} of '{}' is outside 0..31; left unchanged", layer,
                           sceneObject.GetName());
        return;
    }
    sceneObject.VisitHierarchy(
        [layer](Engine::SceneObject& object)
        {
            object.SetLayer(layer);
            return true;
        },
        true);
}
} // namespace Helpers
