/*
 * Resolves the bone name of each body part to a transform by searching the hierarchy under a root.
 * Every Bind starts from an empty list, so it can be repeated after parts or the skeleton change.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine
{
namespace
{
// Depth-first with the parent tested before its children; the first match wins when names repeat.
Transform* FindByName(Transform& root, const std::string& name)
{
    if (root.GetSceneObject().GetName() == name)
        return &root;
    for (Transform* child : root.GetChildren())
        if (Transform* found = FindByName(*child, name))
            return found;
    return nullptr;
}
} // namespace

int SkinnedMeshRenderer::Bind()
{
    Transform* root = rootBone.Get();
    if (!root)
        root = &GetTransform();
    bones.clear();
    bones.reserve(parts.size());
    int missing = 0;
    for (const SkinPart& part : parts)
    {
        Transform* bone = FindByName(*root, part.bone);
        if (!bone)
        {
            ++missing;
            Log::Warning("skin of '{}': no bone called '{}'", GetSceneObject().GetName(), part.bone);
        }
        // Added even when null, so that bones[i] stays paired with parts[i].
        bones.emplace_back(bone);
    }
    return missing;
}
} // namespace Engine
