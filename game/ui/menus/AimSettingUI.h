#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <vector>

namespace Engine
{
class Button;
class RectTransform;
class Text;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace Player
{
class PlayerBase;
}

namespace UI
{
class ProgressStepUI;

namespace AdditionalLogic
{
// The aim-sensitivity selector: a bar of steps around a middle step 0, a
// marker with the step as text, and buttons one step up and down that stop
// at the rotation controller's limits. The controller stores the step.
class AimSettingUI : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<AimSettingUI>& type);

    Engine::Ref<Engine::Button> increaseBtn;
    Engine::Ref<Engine::Button> decreaseBtn;
    std::vector<Engine::Ref<ProgressStepUI>> progressSteps;
    Engine::Ref<Engine::RectTransform> markerHolder;
    Engine::Ref<Engine::Text> markerText;

    int AimSensivity() const { return _aimSensivity; }
    glm::vec2 AimLimits() const { return _aimLimits; }

    void Start() override;
    void OnDestroy() override;

    void OnIncrease();
    void OnDecrease();
    void Refresh();

private:
    void Change(int increment);
    void RefreshBar();
    void SetStep(int index, bool on);
    void PlaceMarker(float x);

    glm::vec2 _aimLimits{0.0f, 0.0f};
    int _aimSensivity = 0;
    Engine::Ref<Player::PlayerBase> _player;
    Engine::Connection _increaseClick;
    Engine::Connection _decreaseClick;
};
} // namespace AdditionalLogic
} // namespace UI
