/*
 * Advances a weapon-reward bar by one step and animates its picture and percentage to the new
 * value. Start loads the stored fill, raises it in memory at once and hands the old percentage and
 * the gain to StartFill; the tweens only display a result that is already decided. When the bar is
 * full, OnFillEnd leads after a pause to OnFillFullComplete. Storage changes only through
 * SaveUnlockState, which relies on Start having loaded first.
 */
#include "game/ui/screens/NewSkinLoad.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/NumberText.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/GameControl.h"
#include "game/progression/ProgressStore.h"
#include "game/progression/SaveKeys.h"
#include "game/weapons/WeaponConfig.h"

#include <cmath>

namespace UI
{
void NewSkinLoad::Describe(Engine::TypeBuilder<NewSkinLoad>& type)
{
    type.Name("NewSkinLoad")
        .Field("duration", &NewSkinLoad::duration)
        .Field("delay", &NewSkinLoad::delay)
        .Field("holder", &NewSkinLoad::holder)
        .Field("bgImg", &NewSkinLoad::bgImg)
        .Field("fillImg", &NewSkinLoad::fillImg)
        .Field("percentText", &NewSkinLoad::percentText);
}

// With a step of 15, a start of 60 gains the whole 15, while a start of 90 would reach 105 and so
// gains only 10.
float NewSkinLoad::AdmissiblePercentAdd(float start, float step)
{
    return start + step <= 100.0f ? step : 100.0f - start;
}

// A tie goes to the even neighbour: 62.5 reads "62 %" and 63.5 reads "64 %".
std::string NewSkinLoad::PercentText(float percent)
{
    // nearbyint rounds in the default mode: to nearest, halves to even.
    return Engine::NumberText::Integer(static_cast<std::int64_t>(std::nearbyint(percent))) + " %";
}

void NewSkinLoad::Start()
{
    LoadFill();
    Controls::GameControl* game = Controls::GameControl::Instance.Get();
    if (game)
        _percentStep = game->winRewardStep;

    Weapons::WeaponConfig* reward = game ? game->GetWeaponReward() : nullptr;
    if (!reward || !reward->data)
    {
        GetSceneObject().SetActive(false);
        return;
    }
    if (Engine::Image* background = bgImg.Get())
        background->sprite = reward->data->skin.iconOutline;
    if (Engine::Image* fill = fillImg.Get())
    {
        fill->sprite = reward->data->skin.icon;
        fill->SetFillAmount(_fillAmount);
    }
    const float start = _fillAmount * 100.0f;
    if (Engine::Text* text = percentText.Get())
        text->text = PercentText(start);

    // An inactive holder ends the work before the fill is raised, so a later save writes back the
    // loaded amount. A holder that is not set does not stop it.
    const Engine::SceneObject* group = holder.Get();
    if (group && !group->IsActiveInHierarchy())
        return;

    const float add = AdmissiblePercentAdd(start, _percentStep);
    _fillAmount += add / 100.0f;
    _currentMaxFill = _fillAmount >= 1.0f;
    StartFill(start, add);
}

void NewSkinLoad::OnDestroy()
{
    Stop();
}

void NewSkinLoad::LoadFill()
{
    const float stored =
        Controls::ProgressStore::Of(*this).Load(StaticData::SaveKeys::RewardFill, _fillAmount);
    // A completed weapon starts the bar over; a value no bar can hold
    // (negative, not a number) counts as an empty bar.
    _fillAmount = stored >= 0.0f && stored < 1.0f ? stored : 0.0f;
    _loaded = true;
}

void NewSkinLoad::StartFill(float start, float add)
{
    auto& tweens = GetEngine().Tweens();
    // Without a fill picture a plain delayed call of the same total length stands in, so OnFillEnd
    // still runs and a full bar is still announced.
    if (Engine::Image* fill = fillImg.Get())
        _fillTween =
            tweens.Fill(*fill, _fillAmount, duration).SetDelay(delay).OnComplete([this] { OnFillEnd(); });
    else
        _fillTween = tweens
                         .DelayedCall(
                             delay + duration, [this] { OnFillEnd(); }, Engine::TweenClock::Game)
                         .SetTarget(this);
    _shownPercent = start;
    _countTween = tweens
                      .To(
                          this, [this] { return _shownPercent; }, [this](float value) { SetPercent(value); },
                          start + add, duration)
                      .SetDelay(delay);
}

void NewSkinLoad::SetPercent(float percent)
{
    _shownPercent = percent;
    if (Engine::Text* text = percentText.Get())
        text->text = PercentText(percent);
}

void NewSkinLoad::OnFillEnd()
{
    // A partly filled bar ends silently; just a full one goes on to the pause and the event.
    if (!_currentMaxFill)
        return;
    _completeCall =
        GetEngine().Tweens().DelayedCall(FullFillPause, [this] { FillComplete(); }).SetTarget(this);
}

void NewSkinLoad::FillComplete()
{
    OnFillFullComplete.Raise();
}

void NewSkinLoad::SaveUnlockState()
{
    // Before LoadFill has run, _fillAmount is still its initial 0, and saving it would wipe the
    // stored progress.
    if (!_loaded)
        return;
    Controls::ProgressStore::Of(*this).Save(StaticData::SaveKeys::RewardFill, _fillAmount);
}

// Leaves _fillAmount alone, so the progress can still be saved afterwards. Killing _completeCall
// also covers a bar that is already full but still waiting out its pause.
void NewSkinLoad::Stop()
{
    _fillTween.Kill();
    _countTween.Kill();
    _completeCall.Kill();
}
} // namespace UI
