#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <string>

namespace Engine
{
class Engine;
class SceneObject;
class Text;
class Button;
} // namespace Engine

namespace Sdk
{
// Draws what the ad-mediation stand-in has on screen: a full-screen overlay
// with a close control while an interstitial or rewarded ad plays (it takes
// every touch, like a real ad), and the banner strip at the bottom centre,
// which the UI's safe area then leaves out.
// One per program, above every other canvas, kept across scene loads.
class AdOverlayPresenter : public Engine::Component
{
public:
    static constexpr int SortingOrder = 32000;

    // Builds the canvas and its widgets at the root of the scene.
    static AdOverlayPresenter& Create(Engine::Engine& engine);

    void Update() override;
    void OnDestroy() override;

    bool IsOverlayShown() const;
    bool IsBannerShown() const;
    Engine::Button* CloseButton() const { return _closeButton; }

private:
    void Build(Engine::Engine& engine);
    // While the banner shows, the screens lay out above it.
    void KeepUiClearOfBanner(bool shown);

    Engine::SceneObject* _overlay = nullptr;
    Engine::SceneObject* _banner = nullptr;
    Engine::Text* _caption = nullptr;
    Engine::Button* _closeButton = nullptr;
    Engine::Connection _closeClicked;
    std::string _shownUnit;
};
} // namespace Sdk
