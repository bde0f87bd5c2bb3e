#pragma once

#include "engine/scene/Component.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
// Fades a whole UI subtree and decides whether it takes input, without
// touching each graphic's own colour.
class AlphaGroup final : public Component
{
public:
    static void Describe(TypeBuilder<AlphaGroup>& type);
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // False when any enabled group around the component is not interactable.
    static bool AllowsInteraction(const Component& component);

    void OnEnable() override;
    void OnDisable() override;
};
} // namespace Engine
