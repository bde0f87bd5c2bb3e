/*
 * Runs a view's show and hide as a begin and an end step around an animator trigger. Show
 * activates the object, subscribes to the animator's state behaviours, blocks input and fires the
 * trigger; the behaviours then call BeginShow and EndShow, and later BeginHide and EndHide. If the
 * animation cannot play, both steps run directly within the call, so callbacks must be set before
 * Show or Hide.
 */
#include "game/ui/framework/AnimatedView.h"

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/ui/framework/AnimationKeys.h"
#include "game/ui/framework/HideState.h"
#include "game/ui/framework/ShowState.h"
#include "game/ui/framework/UiEventSystem.h"
#include "game/ui/framework/UiScreenManager.h"

namespace Module::Ui
{
void AnimatedView::Describe(Engine::TypeBuilder<AnimatedView>& type)
{
    type.Name("AnimatedView").Field("mainCanvas", &AnimatedView::mainCanvas);
}

std::string_view AnimatedView::ShowKey() const
{
    return AnimationKeys::Screen::Show;
}

std::string_view AnimatedView::HideKey() const
{
    return AnimationKeys::Screen::Hide;
}

void AnimatedView::SetData(std::any value)
{
    data = std::move(value);
    // Passes the stored member, not the argument, so the reference stays usable after this call
    // until the data is replaced.
    OnDataSet(data);
}

void AnimatedView::Initialize()
{
    Engine::SceneObject& object = GetSceneObject();
    object.SetActive(false);
    mainAnimator = object.GetComponent<Engine::Animator>();
    if (mainAnimator)
        mainAnimator->SetEnabled(false);
    // A canvas already assigned is kept; the object's own is only the fallback.
    if (!mainCanvas)
        mainCanvas = object.GetComponent<Engine::Canvas>();
    if (UiScreenManager* manager = UiScreenManager::Instance.Get())
        _renderCamera = manager->UiCamera();
}

Engine::Camera* AnimatedView::RenderCamera() const
{
    return _renderCamera.Get();
}

void AnimatedView::Deinitialize()
{
    UnsubscribeStates();
}

void AnimatedView::Show()
{
    GetSceneObject().SetActive(true);
    // Has to run before CanAnimate, because it fills showStates, which is tested below.
    SubscribeStates();
    if (mainAnimator)
        mainAnimator->SetEnabled(true);
    UiEventSystem::SetActive(false, *this);
    if (!CanAnimate(ShowKey(), !showStates.empty()))
    {
        // Nothing would ever end the show and lift the input block.
        Engine::Log::Warning(
            "[Module.Ui] {} has no animator with a \"{}\" trigger and a ShowState; it is shown "
            "without animation",
            GetSceneObject().GetName(), ShowKey());
        BeginShow();
        EndShow();
        return;
    }
    SetStrigger(ShowKey());
}

void AnimatedView::Hide()
{
    UiEventSystem::SetActive(false, *this);
    // hideStates is filled by Show, so a view that was never shown takes the branch without
    // animation.
    if (!CanAnimate(HideKey(), !hideStates.empty()))
    {
        Engine::Log::Warning(
            "[Module.Ui] {} has no animator with a \"{}\" trigger and a HideState; it is hidden "
            "without animation",
            GetSceneObject().GetName(), HideKey());
        BeginHide();
        EndHide();
        return;
    }
    SetStrigger(HideKey());
}

bool AnimatedView::CanAnimate(std::string_view trigger, bool hasStates) const
{
    const Engine::Animator* animator = mainAnimator.Get();
    if (!animator || !animator->controller || !hasStates)
        return false;
    // The name alone is not enough: a bool parameter called "Show" is found, but fails the type
    // test and gives false.
    const int parameter = animator->controller->FindParameter(Engine::Animator::StringToHash(trigger));
    return parameter >= 0 && animator->controller->Parameters()[static_cast<std::size_t>(parameter)].type ==
                                 Engine::AnimatorParameterType::Trigger;
}

// Callbacks are chained in order of arrival: with A stored, adding B and then C runs A, B, C. The
// callback is stored before hiding starts because Hide() may reach EndHide before it returns.
void AnimatedView::Hide(ViewCallback callback)
{
    if (callback)
    {
        if (!hideEndCallback)
            hideEndCallback = std::move(callback);
        else
            hideEndCallback =
                [first = std::move(hideEndCallback), second = std::move(callback)](AnimatedView& view)
            {
                first(view);
                second(view);
            };
    }
    Hide();
}

void AnimatedView::HideImmediately()
{
    // Raises the event without BeginHide, so a stored hideBeginCallback is not run on this path,
    // while hideEndCallback is run by EndHide.
    OnHideBegin.Raise(*this);
    EndHide();
}

void AnimatedView::SetStrigger(std::string_view key)
{
    if (mainAnimator)
        mainAnimator->SetTrigger(key);
}

void AnimatedView::BeginShow()
{
    // Re-arms EndShow, which does nothing while this flag is true.
    isShowEnded = false;
    OnShowBegin.Raise(*this);
    InvokeOnce(showBeginCallback, *this);
}

void AnimatedView::EndShow()
{
    // With two show states, a second exit with no new BeginShow in between stops here, so
    // listeners hear one end per show.
    if (isShowEnded)
        return;
    isShowEnded = true;
    UiEventSystem::SetActive(true, *this);
    OnShowEnd.Raise(*this);
    InvokeOnce(showEndCallback, *this);
}

void AnimatedView::BeginHide()
{
    OnHideBegin.Raise(*this);
    InvokeOnce(hideBeginCallback, *this);
}

void AnimatedView::EndHide()
{
    // By the time listeners hear of the end, this view's input block is lifted, its state
    // subscriptions are dropped and the object is inactive. The one-shot callback runs last, after
    // the event.
    UiEventSystem::SetActive(true, *this);
    UnsubscribeStates();
    GetSceneObject().SetActive(false);
    OnHideEnd.Raise(*this);
    InvokeOnce(hideEndCallback, *this);
}

void AnimatedView::OnDestroy()
{
    // A view torn down mid-animation (a scene load, a parent destroyed) must
    // not leave UI input blocked or a dead layer in the stack.
    UiEventSystem::Forget(*this);
    UnsubscribeStates();
}

void AnimatedView::SubscribeStates()
{
    // The flag keeps a second Show without a hide in between from subscribing the same handlers
    // twice.
    if (_statesSubscribed || !mainAnimator)
        return;
    showStates = mainAnimator->GetBehaviours<ShowState>();
    hideStates = mainAnimator->GetBehaviours<HideState>();
    for (ShowState* state : showStates)
    {
        state->animator = mainAnimator;
        state->OnStateEntered.Subscribe(this, &AnimatedView::BeginShow);
        state->OnStateExited.Subscribe(this, &AnimatedView::EndShow);
    }
    for (HideState* state : hideStates)
    {
        state->animator = mainAnimator;
        state->OnHideBegin.Subscribe(this, &AnimatedView::BeginHide);
        state->OnHideEnd.Subscribe(this, &AnimatedView::EndHide);
    }
    _statesSubscribed = true;
}

void AnimatedView::UnsubscribeStates()
{
    if (!_statesSubscribed)
        return;
    _statesSubscribed = false;
    // The behaviours belong to the animator on this object; once it is gone
    // so are they.
    if (!mainAnimator)
    {
        showStates.clear();
        hideStates.clear();
        return;
    }
    // The lists keep their entries after this; the next SubscribeStates replaces them.
    for (ShowState* state : showStates)
    {
        state->OnStateEntered.Unsubscribe(this, &AnimatedView::BeginShow);
        state->OnStateExited.Unsubscribe(this, &AnimatedView::EndShow);
    }
    for (HideState* state : hideStates)
    {
        state->OnHideBegin.Unsubscribe(this, &AnimatedView::BeginHide);
        state->OnHideEnd.Unsubscribe(this, &AnimatedView::EndHide);
    }
}

void AnimatedView::InvokeOnce(ViewCallback& callback, AnimatedView& view)
{
    if (!callback)
        return;
    // The slot is emptied before the call, so a callback may store a new one in the same slot
    // without losing it, and cannot be run twice by re-entry. The explicit null is needed because
    // a moved-from std::function is not guaranteed to be empty.
    ViewCallback once = std::move(callback);
    callback = nullptr;
    once(view);
}
} // namespace Module::Ui
