#pragma once

#include "engine/core/Ref.h"
#include "engine/render/MeshKind.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
class Transform;

// One shape of a character's body, fixed to a bone.
struct SkinPart
{
    static void Describe(TypeBuilder<SkinPart>& type);

    std::string bone; // the bone's object name
    MeshKind shape = MeshKind::Capsule;
    glm::vec3 offset{0.0f}; // in the bone's space
    glm::vec3 size{1.0f};
    glm::vec4 color{1.0f};
};

// A character's body drawn from capsule and box parts that follow the bones
// of the shared skeleton. Parts name their bone; `bones` holds the bone
// transforms found under `rootBone`, matched by name when bound.
class SkinnedMeshRenderer final : public Component
{
public:
    static void Describe(TypeBuilder<SkinnedMeshRenderer>& type);
    void OnEnable() override;
    void OnDisable() override;
    Ref<Transform> rootBone;
    std::vector<Ref<Transform>> bones; // one per part, after Bind
    std::vector<SkinPart> parts;

    void OnCreate() override { Bind(); }
    // Finds each part's bone by name below rootBone (or this object).
    // Returns the number of parts whose bone was not found.
    int Bind();
};
} // namespace Engine
