/*
 * Hangs the object below a bone once, at creation, and leaves the following to the transform
 * hierarchy; nothing here runs per frame.
 */
#include "game/bots/BoneAttachment.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Transform.h"

namespace Bots
{
void BoneAttachment::Describe(Engine::TypeBuilder<BoneAttachment>& type)
{
    type.Name("BoneAttachment")
        .Field("bone", &BoneAttachment::bone)
        .Field("localPosition", &BoneAttachment::localPosition)
        .Field("localRotation", &BoneAttachment::localRotation);
}

void BoneAttachment::OnCreate()
{
    Engine::SceneObject* target = bone.Get();
    if (!target)
    {
        Engine::Log::Warning("bone attachment '{}' has no bone to sit on; it stays where it is", GetName());
        return;
    }
    Engine::Transform& transform = GetTransform();
    // The parent is set first, because the local position and rotation written next are then
    // measured from the bone.
    transform.SetParent(&target->GetTransform(), false);
    transform.SetLocalPosition(localPosition);
    transform.SetLocalRotation(Engine::Math::Euler(localRotation));
}
} // namespace Bots
