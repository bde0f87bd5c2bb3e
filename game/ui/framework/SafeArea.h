#pragma once

#include "engine/core/Rect.h"
#include "engine/scene/Component.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Module::Ui
{
// Fits its rectangle to the device's safe area once, when created, so a
// screen's controls stay clear of notches and rounded corners.
class SafeArea : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<SafeArea>& type);

    void OnCreate() override;

    const Engine::Rect& Area() const { return _safeArea; }

private:
    Engine::Rect _safeArea{};
};
} // namespace Module::Ui
