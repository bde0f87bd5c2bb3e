#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

#include <glm/vec3.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace UI::Utils
{
// A one-shot entrance for a menu element: after a delay it grows from
// nothing, slides in from an offset, or both.
class AppearAnimate : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<AppearAnimate>& type);

    float startDelay = 0.5f;
    bool scaleAnimate = false;
    float scaleDuration = 0.5f;
    Engine::Ease scaleEase = Engine::Ease::Linear;
    bool positionAnimate = false;
    float moveDuration = 0.5f;
    glm::vec3 offset{0.0f};
    Engine::Ease moveEase = Engine::Ease::Linear;

    void Start() override;
};
} // namespace UI::Utils
