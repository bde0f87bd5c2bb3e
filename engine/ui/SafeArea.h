#pragma once

#include "engine/core/Rect.h"
#include "engine/scene/Component.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
// Keeps its RectTransform inside the display's safe area, so that controls
// never sit under a notch or a rounded corner.
class SafeArea final : public Component
{
public:
    static void Describe(TypeBuilder<SafeArea>& type);
    void OnCreate() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();

private:
    Rect _applied{};
    bool _hasApplied = false;
};
} // namespace Engine
