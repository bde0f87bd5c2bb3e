#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <glm/vec4.hpp>
#include <memory>

namespace Engine
{
template <typename T> struct TypeBuilder;
// The gradient sky behind the scene. Its material's "_Rotation" (degrees)
// turns the sky around the vertical axis; the sun glow and the horizon band
// move with it.
class SkyBox final : public Component
{
public:
    static void Describe(TypeBuilder<SkyBox>& type);
    void OnEnable() override;
    void OnDisable() override;
    SkyBox() : material(std::make_shared<Material>()) { material->SetFloat("_Rotation", 0.0f); }

    glm::vec4 topColor{0.35f, 0.62f, 0.95f, 1.0f};
    glm::vec4 horizonColor{0.85f, 0.92f, 1.0f, 1.0f};
    glm::vec4 groundColor{0.55f, 0.6f, 0.55f, 1.0f};
    glm::vec4 sunColor{1.0f, 0.95f, 0.8f, 1.0f};
    std::shared_ptr<Material> material;

    float Rotation() const { return material ? material->GetFloat("_Rotation") : 0.0f; }
};
} // namespace Engine
