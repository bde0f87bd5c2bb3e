/*
 * Keeps a local copy of the player's sensitivity step and limits and draws them as text, button
 * states and a bar. Start fetches both and subscribes to the buttons; a click sends the change to
 * the player, takes back the resulting step and redraws everything through Refresh.
 */
#include "game/ui/menus/AimSettingUI.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/NumberText.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/SoundsHolder.h"
#include "game/progression/GameControl.h"
#include "game/ui/widgets/ProgressStepUI.h"

#include <algorithm>

namespace UI::AdditionalLogic
{
void AimSettingUI::Describe(Engine::TypeBuilder<AimSettingUI>& type)
{
    type.Name("AimSettingUI")
        .Field("increaseBtn", &AimSettingUI::increaseBtn)
        .Field("decreaseBtn", &AimSettingUI::decreaseBtn)
        .Field("progressSteps", &AimSettingUI::progressSteps)
        .Field("markerHolder", &AimSettingUI::markerHolder)
        .Field("markerText", &AimSettingUI::markerText);
}

void AimSettingUI::Start()
{
    const Controls::GameControl* game = Controls::GameControl::Instance.Get();
    _player = game ? game->player : Engine::Ref<Player::PlayerBase>();
    if (const Player::PlayerBase* player = _player.Get())
    {
        _aimSensivity = player->GetMoveSensivity();
        _aimLimits = player->GetMoveSensivityLimits();
    }
    // Drawn even without a player: step and limits are then 0, so both buttons come out disabled.
    Refresh();
    if (Engine::Button* increase = increaseBtn.Get())
        _increaseClick = increase->onClick.Subscribe([this] { OnIncrease(); });
    if (Engine::Button* decrease = decreaseBtn.Get())
        _decreaseClick = decrease->onClick.Subscribe([this] { OnDecrease(); });
}

void AimSettingUI::OnDestroy()
{
    // The click handlers capture this, so they must not outlive the component.
    _increaseClick.Disconnect();
    _decreaseClick.Disconnect();
}

void AimSettingUI::OnIncrease()
{
    Change(1);
}

void AimSettingUI::OnDecrease()
{
    Change(-1);
}

void AimSettingUI::Change(int increment)
{
    // The step is taken from the player's answer and not added up here, so the display follows
    // whatever the player accepted.
    if (Player::PlayerBase* player = _player.Get())
        _aimSensivity = player->UpgradeMoveSensivity(increment);
    if (Gameplay::SoundsHolder* sounds = Gameplay::SoundsHolder::Instance.Get())
        Gameplay::SoundsHolder::Play(sounds->click);
    Refresh();
}

void AimSettingUI::Refresh()
{
    if (Engine::Text* text = markerText.Get())
        text->text = (_aimSensivity > 0 ? "+" : "") + Engine::NumberText::Integer(_aimSensivity);
    // Strict comparisons switch a button off at its own limit: with limits -5 to 5 and step 5,
    // increase is off and decrease on.
    if (Engine::Button* increase = increaseBtn.Get())
        increase->interactable = static_cast<float>(_aimSensivity) < _aimLimits.y;
    if (Engine::Button* decrease = decreaseBtn.Get())
        decrease->interactable = static_cast<float>(_aimSensivity) > _aimLimits.x;
    RefreshBar();
}

void AimSettingUI::RefreshBar()
{
    // With fewer than two steps there are no two halves to draw.
    const int n = static_cast<int>(progressSteps.size());
    if (n < 2)
        return;
    const int mid = n / 2;
    const int s = _aimSensivity;
    if (s == 0)
    {
        for (int i = 0; i < n; ++i)
            SetStep(i, false);
        PlaceMarker(0.0f);
        return;
    }
    // Only the half the step lies in is redrawn; the way back through 0
    // clears the other.
    int marker = mid;
    // With 10 steps mid is 5. Step 2 lights indices 5 and 6 and puts the marker on 6; step -2
    // lights 3 and 4 with the marker on 3. The clamps keep the marker on the bar when the value
    // exceeds it: step 7 would give 11 and becomes 9.
    if (s > 0)
    {
        for (int i = mid; i < n; ++i)
            SetStep(i, i <= mid + s - 1);
        marker = std::min(mid + s - 1, n - 1);
    }
    else
    {
        for (int i = 0; i < mid; ++i)
            SetStep(i, i >= mid + s);
        marker = std::max(mid + s, 0);
    }
    // The marker copies the x of the step's anchored position, so both need the same anchoring to
    // line up. If the step is missing, the marker stays where it was.
    const ProgressStepUI* step = progressSteps[static_cast<std::size_t>(marker)].Get();
    const auto* rect = step ? step->GetSceneObject().GetComponent<Engine::RectTransform>() : nullptr;
    if (rect)
        PlaceMarker(rect->anchoredPosition.x);
}

void AimSettingUI::SetStep(int index, bool on)
{
    if (ProgressStepUI* step = progressSteps[static_cast<std::size_t>(index)].Get())
        step->Activate(on);
}

void AimSettingUI::PlaceMarker(float x)
{
    if (Engine::RectTransform* marker = markerHolder.Get())
        marker->anchoredPosition.x = x;
}
} // namespace UI::AdditionalLogic
