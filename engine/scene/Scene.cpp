/*
 * Appends the root objects to the caller's list in order, without clearing it.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Transform.h"

namespace Engine
{
void Scene::GetRootObjects(std::vector<SceneObject*>& out) const
{
    for (Transform* root : _roots)
        out.push_back(&root->GetSceneObject());
}
} // namespace Engine
