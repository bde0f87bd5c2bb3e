#pragma once

#include "engine/content/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/ui/framework/AnimatedScreen.h"
#include "game/ui/framework/DialogScreenType.h"

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Camera;
class EventSystem;
class Template;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace Module::Ui
{
struct DialogScreenSettings;
struct ViewsStorage;

// Shows and hides the game's screens by key. A screen is created from its
// template in the views storage when shown, stacked above the screens shown
// before it, and destroyed once hidden; at most one screen per key is up.
// One manager lives for the whole run: it survives scene loads and a second
// one removes itself.
class UiScreenManager : public Engine::Component
{
public:
    inline static Engine::Ref<UiScreenManager> Instance;
    // Forgets the instance; for tests that build several worlds in one process.
    static void ResetInstance() { Instance.Reset(); }

    static void Describe(Engine::TypeBuilder<UiScreenManager>& type);

    Engine::TemplateRef<Engine::EventSystem> eventSystemPrefab;
    Engine::Ref<Engine::Camera> uiCamera;
    std::shared_ptr<const ViewsStorage> viewsStorage;
    std::shared_ptr<const DialogScreenSettings> dialogPopupSettings;
    Engine::Ref<Engine::EventSystem> createdEventSystem;
    std::vector<Engine::Ref<AnimatedScreen>> activeScreens;

    void OnCreate() override;
    void OnDestroy() override;

    AnimatedScreen* ShowScreen(std::string_view key, std::any data = {});
    void HideScreen(std::string_view key, AnimatedView::ViewCallback callback = {});
    void HideScreenImmediately(std::string_view key);
    void HideAllScreensImmediately(const std::vector<std::string>& exceptKeys = {});
    bool IsScreenActive(std::string_view key);
    template <typename T> T* GetActiveScreen(std::string_view key)
    {
        return dynamic_cast<T*>(FindActiveScreen(key));
    }
    // The template of the screen with that key, or none (with a message).
    std::shared_ptr<const Engine::Template> GetScreenPrefab(std::string_view key);
    AnimatedScreen* ShowDialogScreen(DialogScreenType type);
    Engine::Camera* UiCamera() const;

    // The key a screen template's root screen reports, or empty text.
    static std::string_view KeyOf(const Engine::Template& screenTemplate);

private:
    AnimatedScreen* FindActiveScreen(std::string_view key);
    void OnScreenHidden(AnimatedView& view);
    void CreateEventSystem();
    const ViewsStorage& Storage();
    const DialogScreenSettings& DialogSettings();

    bool _duplicate = false;
    // The scene load that built this manager.
    int _sceneLoad = 0;
};
} // namespace Module::Ui
