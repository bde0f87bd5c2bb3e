/*
 * Dresses a bot in a skin by rebinding the skin's meshes to the bot's skeleton and hanging its
 * attachments on the bones there. Both steps match bones by name, but by different rules: mesh
 * parts need the bone tag and take the last match, while attachments ignore the tag and take the
 * first. Missing bones are logged and do not stop the setup.
 */
#include "game/bots/CharacterSkinItem.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

#include <string>

namespace Skins
{
namespace
{
// The last transform in hierarchy order, hipsRoot included, tagged as a bone and called name.
Engine::Transform* FindBone(Engine::SceneObject& hipsRoot, const std::string& name)
{
    Engine::Transform* found = nullptr;
    hipsRoot.VisitHierarchy(
        [&](const Engine::SceneObject& object)
        {
            if (object.CompareTag(CharacterSkinItem::BoneTag) && object.GetName() == name)
                found = &object.GetTransform();
            // The visit goes on after a match, so when two tagged bones share a name the later one
            // wins.
            return true;
        });
    return found;
}

// The first transform in hierarchy order, hipsRoot included, called name.
Engine::Transform* FindFirstNamed(Engine::SceneObject& hipsRoot, const std::string& name)
{
    Engine::Transform* found = nullptr;
    hipsRoot.VisitHierarchy(
        [&](const Engine::SceneObject& object)
        {
            // The test on found keeps the first match, whatever is visited after it.
            if (!found && object.GetName() == name)
                found = &object.GetTransform();
            return !found;
        });
    return found;
}
} // namespace

void CharacterSkinItem::Describe(Engine::TypeBuilder<CharacterSkinItem>& type)
{
    type.Name("CharacterSkinItem")
        .Field("skinType", &CharacterSkinItem::skinType)
        .Field("skelet", &CharacterSkinItem::skelet)
        .Field("skinMeshes", &CharacterSkinItem::skinMeshes)
        .Field("insideSkins", &CharacterSkinItem::insideSkins)
        .Field("headSize", &CharacterSkinItem::headSize)
        .Field("headPosition", &CharacterSkinItem::headPosition);
}

void CharacterSkinItem::Setup(Engine::SceneObject& root)
{
    // The meshes come first, and that step also asks for the skin's own skeleton to be destroyed.
    // The attachments' old parents are still read in the next call, so the order relies on that
    // destruction not taking effect before then.
    UpdateSkinSkelet(root, skinMeshes);
    UpdateInsideSkin(root, insideSkins);
}

void CharacterSkinItem::DestroyItems()
{
    Engine::Engine& engine = GetEngine();
    for (const Engine::Ref<Engine::SkinnedMeshRenderer>& mesh : skinMeshes)
        if (Engine::SkinnedMeshRenderer* renderer = mesh.Get())
            engine.Destroy(renderer->GetSceneObject());
    // After Setup the attachments hang on the bot's bones, so destroying the skin's own object
    // would not take them along.
    for (const Engine::Ref<Engine::SceneObject>& attachment : insideSkins)
        if (Engine::SceneObject* object = attachment.Get())
            engine.Destroy(*object);
    engine.Destroy(GetSceneObject());
}

int CharacterSkinItem::UpdateSkinSkelet(Engine::SceneObject& hipsRoot,
                                        const std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>>& meshes)
{
    int missing = 0;
    for (const Engine::Ref<Engine::SkinnedMeshRenderer>& ref : meshes)
    {
        Engine::SkinnedMeshRenderer* mesh = ref.Get();
        if (!mesh)
            continue;
        mesh->rootBone = &hipsRoot.GetTransform();
        // One bone per part, each named by its part.
        std::vector<Engine::Ref<Engine::Transform>> bones(mesh->parts.size());
        for (std::size_t i = 0; i < mesh->parts.size(); ++i)
        {
            const std::string& name = mesh->parts[i].bone;
            Engine::Transform* bone = FindBone(hipsRoot, name);
            if (!bone)
            {
                ++missing;
                Engine::Log::Warning("skin '{}': the skeleton under '{}' has no bone '{}' tagged \"{}\"",
                                     GetName(), hipsRoot.GetName(), name, BoneTag);
            }
            // The slot is filled even when the bone is null, so bone i stays with part i. With
            // three parts and the second one unmatched, the list is first, null, third, and
            // missing goes up by one.
            bones[i] = bone;
        }
        mesh->bones = std::move(bones);
    }
    if (Engine::SceneObject* own = skelet.Get())
        GetEngine().Destroy(*own);
    return missing;
}

void CharacterSkinItem::UpdateInsideSkin(Engine::SceneObject& hipsRoot,
                                         const std::vector<Engine::Ref<Engine::SceneObject>>& skins)
{
    for (const Engine::Ref<Engine::SceneObject>& ref : skins)
    {
        Engine::SceneObject* attachment = ref.Get();
        if (!attachment)
            continue;
        Engine::Transform& transform = attachment->GetTransform();
        // The offsets are read before the parent changes and written back after it, so the
        // attachment sits on the new bone as it sat on the old one.
        const glm::vec3 localPosition = transform.GetLocalPosition();
        const glm::vec3 localEuler = transform.GetLocalEulerAngles();
        Engine::Transform* bone = nullptr;
        // The current parent's name says which bone to look for; an attachment without a parent
        // matches nothing and stays unparented.
        if (Engine::Transform* parent = transform.GetParent())
            bone = FindFirstNamed(hipsRoot, parent->GetSceneObject().GetName());
        if (!bone)
            Engine::Log::Warning(
                "skin '{}': no bone '{}' under '{}' for '{}'; it is left unparented", GetName(),
                transform.GetParent() ? transform.GetParent()->GetSceneObject().GetName() : "",
                hipsRoot.GetName(), attachment->GetName());
        transform.SetParent(bone, false);
        transform.SetLocalPosition(localPosition);
        transform.SetLocalEulerAngles(localEuler);
    }
}
} // namespace Skins
