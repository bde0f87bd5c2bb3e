#pragma once

#include "engine/core/Ref.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/bots/CharacterSkin.h"
#include "game/bots/SkinItem.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Skins
{
// The root of a character skin's template: the meshes to put on a bot's
// skeleton, the attachments that ride on its bones, and the head hit-box
// that fits this skin. The skin's own skeleton only holds the attachments
// until they move onto the bot's.
class CharacterSkinItem : public SkinItem
{
public:
    static void Describe(Engine::TypeBuilder<CharacterSkinItem>& type);

    // Bones of the bot's skeleton are found by this tag, then by name.
    static constexpr const char* BoneTag = "Body";

    CharacterSkin skinType = CharacterSkin::Capitan;
    Engine::Ref<Engine::SceneObject> skelet;
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> skinMeshes;
    std::vector<Engine::Ref<Engine::SceneObject>> insideSkins;
    glm::vec3 headSize{0.3f};
    glm::vec3 headPosition{0.0f};

    glm::vec3 HeadSize() const { return headSize; }
    glm::vec3 HeadPosition() const { return headPosition; }

    // Binds the meshes to the skeleton under root, then moves the attachments there.
    void Setup(Engine::SceneObject& root);
    // Destroys the meshes, the attachments and the skin itself.
    void DestroyItems();
    // Returns how many bones no "Body" transform under hipsRoot matched.
    int UpdateSkinSkelet(Engine::SceneObject& hipsRoot,
                         const std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>>& meshes);
    void UpdateInsideSkin(Engine::SceneObject& hipsRoot,
                          const std::vector<Engine::Ref<Engine::SceneObject>>& skins);
};
} // namespace Skins
