#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

#include <string>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace UI
{
// A two-state icon: an "on" picture drawn over an "off" one (cartridges,
// keys, location steps).
class ProgressStepUI : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<ProgressStepUI>& type);

    Engine::Ref<Engine::Image> activated;
    Engine::Ref<Engine::Image> deactivated;
    bool activeOnStart = false;

    void OnCreate() override;

    // Shows or hides only the on picture; the off picture below stays.
    void Activate(bool activate);
    // Shows exactly one of the two pictures.
    void Toggle(bool activate);
    // The on picture shows `icon`; so does the off one unless onlyOnActivated.
    void SetupIcon(const std::string& icon, bool onlyOnActivated);

private:
    static void SetShown(const Engine::Ref<Engine::Image>& image, bool shown);
};
} // namespace UI
