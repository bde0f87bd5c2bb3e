#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <any>
#include <functional>
#include <string_view>
#include <vector>

namespace Engine
{
class Animator;
class Camera;
class Canvas;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace Module::Ui
{
class ShowState;
class HideState;

// The base of every animated panel: it shows and hides itself by firing
// its animator's "Show" and "Hide" triggers, hears from the ShowState and
// HideState behaviours when those animations start and end, blocks UI input
// while either runs, and tells listeners through events and one-shot
// callbacks.
class AnimatedView : public Engine::Component
{
public:
    using ViewCallback = std::function<void(AnimatedView&)>;

    static void Describe(Engine::TypeBuilder<AnimatedView>& type);

    Engine::Event<AnimatedView&> OnShowBegin;
    Engine::Event<AnimatedView&> OnShowEnd;
    Engine::Event<AnimatedView&> OnHideBegin;
    Engine::Event<AnimatedView&> OnHideEnd;

    Engine::Ref<Engine::Animator> mainAnimator;
    Engine::Ref<Engine::Canvas> mainCanvas;
    std::vector<ShowState*> showStates;
    std::vector<HideState*> hideStates;
    ViewCallback showBeginCallback;
    ViewCallback showEndCallback;
    ViewCallback hideBeginCallback;
    ViewCallback hideEndCallback;
    bool isShowEnded = false;
    std::any data;

    virtual std::string_view ShowKey() const;
    virtual std::string_view HideKey() const;

    // Stores the data, then hands it to OnDataSet.
    virtual void SetData(std::any value);
    virtual void OnDataSet(const std::any& /*value*/) {}
    // Hidden and ready: the object is deactivated, the animator disabled
    // until Show, the canvas drawn through the screen manager's UI camera.
    virtual void Initialize();
    virtual void Deinitialize();
    virtual void Show();
    virtual void Hide();
    // The callback joins the one-shot hide-end callback, then the view hides.
    void Hide(ViewCallback callback);
    // Hidden at once, without an animation.
    void HideImmediately();

    void SetShowBeginCallback(ViewCallback callback) { showBeginCallback = std::move(callback); }
    void SetShowEndCallback(ViewCallback callback) { showEndCallback = std::move(callback); }
    void SetHideBeginCallback(ViewCallback callback) { hideBeginCallback = std::move(callback); }
    void SetHideEndCallback(ViewCallback callback) { hideEndCallback = std::move(callback); }
    void SetStrigger(std::string_view key);

    // The camera the canvas is drawn through, set at Initialize.
    Engine::Camera* RenderCamera() const;

    void OnDestroy() override;

protected:
    void BeginShow();
    void EndShow();
    void BeginHide();
    void EndHide();

private:
    // An animator that can play this animation and a behaviour to report its end.
    bool CanAnimate(std::string_view trigger, bool hasStates) const;
    void SubscribeStates();
    void UnsubscribeStates();
    static void InvokeOnce(ViewCallback& callback, AnimatedView& view);

    Engine::Ref<Engine::Camera> _renderCamera;
    bool _statesSubscribed = false;
};
} // namespace Module::Ui
