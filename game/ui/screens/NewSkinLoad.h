#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <string>

namespace Engine
{
class Image;
class SceneObject;
class Text;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace UI
{
// The win screen's weapon-reward bar: the reward weapon's icon filling up by
// one step per win, with the percentage counting along. The progress is
// raised in memory as soon as the screen starts; the win screen stores it
// when it is left, so a level that is never left earns nothing.
class NewSkinLoad : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<NewSkinLoad>& type);

    // After the fill of this win has reached 100 %.
    Engine::Event<> OnFillFullComplete;

    float duration = 1.0f; // seconds of the fill and the count
    float delay = 1.0f;    // seconds before both start
    Engine::Ref<Engine::SceneObject> holder;
    Engine::Ref<Engine::Image> bgImg;
    Engine::Ref<Engine::Image> fillImg;
    Engine::Ref<Engine::Text> percentText;

    // Waited after a full fill before the bar says so.
    static constexpr float FullFillPause = 0.5f;

    void Start() override;
    void OnDestroy() override;

    // Stores the progress under "RewardFill".
    void SaveUnlockState();
    // Drops the running fill and a pending completion: the screen is left.
    void Stop();

    float FillAmount() const { return _fillAmount; }
    bool CurrentMaxFill() const { return _currentMaxFill; }
    float PercentStep() const { return _percentStep; }

    // What a win may add from `start` percent: the step, or what is left to 100.
    static float AdmissiblePercentAdd(float start, float step);
    // "60 %": whole percent, rounded half to even, at rest and while
    // counting. The stored fill adds up hundredths in float, so the exact
    // value would read "15.000001%".
    static std::string PercentText(float percent);

private:
    void LoadFill();
    void StartFill(float start, float add);
    void OnFillEnd();
    void FillComplete();
    void SetPercent(float percent);

    float _fillAmount = 0.0f;
    bool _currentMaxFill = false;
    float _percentStep = 15.0f;
    float _shownPercent = 0.0f;
    // Only a bar that read the stored progress may write it back.
    bool _loaded = false;
    Engine::Tween _fillTween;
    Engine::Tween _countTween;
    Engine::Tween _completeCall;
};
} // namespace UI
