#pragma once

#include "engine/core/Rect.h"
#include "engine/scene/Component.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Module::Ui
{
// Fits its rectangle to the device's safe area, so a screen's controls stay
// clear of notches, rounded corners and an ad banner. The area is taken when
// the screen is created and again whenever it changes (a banner comes or
// goes, the window turns).
class SafeArea : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<SafeArea>& type);

    void OnCreate() override;
    void Update() override;

    const Engine::Rect& Area() const { return _safeArea; }

private:
    void Fit(bool warnWithoutRect);

    Engine::Rect _safeArea{};
    glm::vec2 _screen{0.0f};
};
} // namespace Module::Ui
