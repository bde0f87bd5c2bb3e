/*
 * Mirrors the state of AdMediation on a canvas of its own: a full-screen ad with a close button,
 * and a banner strip. Create builds both widgets hidden, and Update then polls the SDK and
 * switches them on or off, so nothing here decides when an ad starts or ends. A click on the close
 * button goes back to the SDK, and the overlay disappears at a later Update once the SDK has
 * dropped it. The banner's measured height is passed to the UI system through coveredBottom.
 */
#include "sdk/AdOverlayPresenter.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "sdk/AdMediation.h"

namespace Sdk
{
namespace
{
// Adds the RectTransform itself, so call it once per object. Anchors from (0, 0) to (1, 1) with
// zero size make the object fill its parent; equal anchors pin it to a point with the given size.
Engine::RectTransform& Place(Engine::SceneObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax,
                             glm::vec2 pivot, glm::vec2 position, glm::vec2 size)
{
    auto* rect = object.AddComponent<Engine::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return *rect;
}

Engine::SceneObject& Child(Engine::Engine& engine, Engine::SceneObject& parent, const char* name)
{
    return engine.CreateObject(name, &parent.GetTransform());
}

Engine::Text& Label(Engine::SceneObject& object, const char* text, float size)
{
    auto* label = object.AddComponent<Engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = {1.0f, 1.0f, 1.0f, 1.0f};
    return *label;
}
} // namespace

AdOverlayPresenter& AdOverlayPresenter::Create(Engine::Engine& engine)
{
    auto& root = engine.CreateObject("AdOverlay");
    root.SetSurvivesSceneLoad(true);
    root.AddComponent<Engine::RectTransform>();
    auto* canvas = root.AddComponent<Engine::Canvas>();
    canvas->sortingOrder = SortingOrder;
    auto* presenter = root.AddComponent<AdOverlayPresenter>();
    // The widget pointers are null until Build has run, and Update dereferences them, so this
    // happens before the presenter is handed out.
    presenter->Build(engine);
    return *presenter;
}

void AdOverlayPresenter::Build(Engine::Engine& engine)
{
    auto& root = GetSceneObject();

    _overlay = &Child(engine, root, "FullscreenAd");
    Place(*_overlay, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* backdrop = _overlay->AddComponent<Engine::Image>();
    backdrop->color = {0.05f, 0.05f, 0.08f, 1.0f};
    backdrop->raycastTarget = true; // the game behind gets no touches

    auto& caption = Child(engine, *_overlay, "Caption");
    Place(caption, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 300});
    _caption = &Label(caption, "Advertisement", 64.0f);

    auto& close = Child(engine, *_overlay, "Close");
    // Anchor and pivot are both the top right corner, so the offset of -40 leaves a 40 unit margin
    // to both edges of the overlay.
    Place(close, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {140, 140});
    close.AddComponent<Engine::Image>()->color = {0.2f, 0.2f, 0.2f, 0.9f};
    _closeButton = close.AddComponent<Engine::Button>();
    // The instance is looked up at click time, so the button still reaches the current SDK after
    // it was replaced by Configure or ResetForTests. The connection is kept for OnDestroy to cut.
    _closeClicked = _closeButton->onClick.Subscribe([] { AdMediation::Instance().PressClose(); });
    auto& cross = Child(engine, close, "Label");
    Place(cross, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Label(cross, "X", 72.0f);
    // Hidden until Update finds an ad on screen.
    _overlay->SetActive(false);

    _banner = &Child(engine, root, "Banner");
    Place(*_banner, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {1080, 160});
    auto* strip = _banner->AddComponent<Engine::Image>();
    strip->color = {0, 0, 0, 1};
    auto& bannerText = Child(engine, *_banner, "Label");
    Place(bannerText, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Label(bannerText, "Ad", 40.0f);
    _banner->SetActive(false);
}

void AdOverlayPresenter::Update()
{
    auto& sdk = AdMediation::Instance();
    const auto& overlay = sdk.CurrentOverlay();
    const bool showOverlay = overlay.has_value();
    if (showOverlay != _overlay->IsActiveSelf())
        _overlay->SetActive(showOverlay);
    // The caption changes only when a new ad comes up, not every frame.
    if (showOverlay && overlay->adUnitIdentifier != _shownUnit)
    {
        _shownUnit = overlay->adUnitIdentifier;
        _caption->text = overlay->rewarded ? "Rewarded advertisement" : "Advertisement";
    }
    // Forgetting the unit lets the next ad set its caption even when it comes from the same ad
    // unit.
    if (!showOverlay)
        _shownUnit.clear();

    // One strip stands for however many banners the SDK has visible.
    const bool showBanner = sdk.AnyBannerVisible();
    if (showBanner != _banner->IsActiveSelf())
        _banner->SetActive(showBanner);
    // Comes after the strip is switched, so the measurement is taken from an active banner.
    KeepUiClearOfBanner(showBanner);
}

void AdOverlayPresenter::KeepUiClearOfBanner(bool shown)
{
    // The strip's height follows the window, so it is measured every frame.
    float covered = 0.0f;
    // The strip sits on the bottom edge, so its top edge is the height it covers: a top at 120
    // gives 120. A hidden banner gives 0, which returns the space to the screens.
    if (shown)
        if (const auto* rect = _banner->GetComponent<Engine::RectTransform>())
            covered = rect->GetScreenRect().Max().y;
    Engine::UiSystem& ui = Engine::UiSystem::Of(GetEngine());
    if (ui.coveredBottom != covered)
        ui.coveredBottom = covered;
}

void AdOverlayPresenter::OnDestroy()
{
    _closeClicked.Disconnect();
    // Without this the UI would keep the gap for a strip that is gone. Passing false also avoids
    // touching the banner object during destruction.
    KeepUiClearOfBanner(false);
}

// Reports the widget, not the SDK, so it follows a new or closed ad from the next Update on.
// Before Build it is false.
bool AdOverlayPresenter::IsOverlayShown() const
{
    return _overlay && _overlay->IsActiveSelf();
}
bool AdOverlayPresenter::IsBannerShown() const
{
    return _banner && _banner->IsActiveSelf();
}
} // namespace Sdk
