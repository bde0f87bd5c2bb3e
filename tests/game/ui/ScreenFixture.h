/*
 * Builds the world the screen tests run in and offers two kinds of screen manager. The constructor
 * registers types, clears static state and opens the content, after which a test adds an event
 * system and then a manager. AddManager fills a views storage with templates parsed from inline
 * JSON around RecordingScreen, whereas AddShippedManager loads the real assets. Recording screens
 * all append to one static list, which is cleared at both ends of a test so that nothing leaks
 * into the next.
 */
#pragma once

#include "engine/content/ContentDatabase.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/ui/UISpawner.h"
#include "game/ui/framework/AnimatedScreen.h"
#include "game/ui/framework/DialogScreenSettings.h"
#include "game/ui/framework/UiEventSystem.h"
#include "game/ui/framework/UiScreenManager.h"
#include "game/ui/framework/ViewsSorter.h"
#include "game/ui/framework/ViewsStorage.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiReset.h"

#include <memory>
#include <string>
#include <vector>

// A screen that writes down what the framework asks of it, so tests can see
// the order of the calls.
class RecordingScreen : public Module::Ui::AnimatedScreen
{
public:
    // ScreenTemplate depends on these names: its JSON creates the component by "RecordingScreen"
    // and sets "key" through the registered field.
    static void Describe(Engine::TypeBuilder<RecordingScreen>& type)
    {
        type.Name("RecordingScreen").Base<Module::Ui::AnimatedScreen>().Field("key", &RecordingScreen::key);
    }

    // Shared by all recording screens, so it gives one order across them. The key at the start of
    // each entry tells them apart, as in "Win:Show".
    inline static std::vector<std::string> calls;

    std::string key;

    // The view points into the key member, so it is good only while the screen lives and its key
    // is unchanged.
    std::string_view ScreenKey() const override { return key; }
    void OnDataSet(const std::any& value) override
    {
        // Showing "Win" with a value records "Win:OnDataSet(data)", and without one
        // "Win:OnDataSet". The base is not called, so the screen's data member is filled
        // elsewhere.
        calls.push_back(key + ":OnDataSet" + (value.has_value() ? "(data)" : ""));
    }
    void Initialize() override
    {
        // Recorded before the base runs, so any hook the base calls in turn lands after this
        // entry.
        calls.push_back(key + ":Initialize");
        AnimatedScreen::Initialize();
    }
    void Show() override
    {
        calls.push_back(key + ":Show");
        AnimatedScreen::Show();
    }
    // The button hooks and Start only record and do not pass the call on to the base.
    void InitializeButtons() override { calls.push_back(key + ":InitializeButtons"); }
    void DeinitializeButtons() override { calls.push_back(key + ":DeinitializeButtons"); }
    void Start() override { calls.push_back(key + ":Start"); }
};

// An engine with content, the game's types, an event system and a screen
// manager whose views storage holds one recording screen per key asked for.
class ScreenWorld : public TestWorld
{
protected:
    ScreenWorld()
    {
        // Types are registered before any template is parsed, since the JSON refers to them by
        // name. The registry is global, so this repeats for each test in the same process.
        Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
        RegisterGameTypes(Engine::TypeRegistry::Global());
        Engine::TypeRegistry::Global().Register<RecordingScreen>();
        ResetStatics();
        // Members are built before the constructor body, so the pointer already exists although it
        // is declared at the end of the class.
        input.SetSource(&pointer);
        Engine::UiSystem::Of(engine).screenSize = {1080.0f, 1920.0f};
        database = std::make_shared<Engine::ContentDatabase>(LONGSHOT_CONTENT_DIR);
    }

    ~ScreenWorld() override
    {
        // Objects go first, so whatever they write to static state while being destroyed is
        // cleared by the reset that follows.
        DestroyAllObjects();
        ResetStatics();
    }

    static void ResetStatics()
    {
        RecordingScreen::calls.clear();
        Testing::ResetUi();
    }

    // A full-screen recording screen with the shipped screen animator and a
    // centred button.
    std::shared_ptr<const Engine::Template> ScreenTemplate(const std::string& key, bool animated = true)
    {
        // The fragment carries its own trailing comma, so the component list stays valid JSON
        // whether the animator is there or left out.
        const std::string animator =
            animated
                ? R"({"type": "Animator", "fields": {"controller": "ui/animators/Screen.json", "updateMode": )"
                  R"("UnscaledTime"}},)"
                : "";
        // The key is pasted in unescaped, so it must not contain quotes or backslashes. The key
        // "Win" gives a root object named "WinScreen".
        const std::string text = R"({"name": ")" + key + R"(Screen", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "Canvas"}, {"type": "AlphaGroup"}, )" +
                                 animator + R"(
            {"type": "RecordingScreen", "fields": {"key": ")" +
                                 key + R"("}}],
            "children": [{"name": "SafeArea", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
                "children": [{"name": "Button", "components": [
                    {"type": "RectTransform", "fields": {"sizeDelta": [400, 200]}},
                    {"type": "Image"}, {"type": "Button"}]}]}]})";
        auto parsed = database->ParseTemplate(text, "tests/" + key + "Screen.json");
        // A parse error fails the test with the last database error but does not stop it, and the
        // null template is still returned.
        EXPECT_NE(parsed, nullptr) << (database->Errors().empty() ? ""
                                                                  : database->Errors().back().ToString());
        return parsed;
    }

    Engine::EventSystem& AddEventSystem() { return CreateWith<Engine::EventSystem>("EventSystem"); }

    // The storage is assigned after the manager has been created, so screens can be shown only
    // once this returns. An empty key list gives a manager that knows no screens.
    Module::Ui::UiScreenManager& AddManager(const std::vector<std::string>& keys, bool animated = true)
    {
        auto storage = std::make_shared<Module::Ui::ViewsStorage>();
        for (const std::string& key : keys)
            storage->animatorScreens.push_back({ScreenTemplate(key, animated)});
        auto& manager = CreateWith<Module::Ui::UiScreenManager>("UiScreenManager");
        manager.viewsStorage = storage;
        return manager;
    }

    // The manager with the shipped views storage and dialog texts.
    Module::Ui::UiScreenManager& AddShippedManager()
    {
        auto& manager = CreateWith<Module::Ui::UiScreenManager>("UiScreenManager");
        manager.viewsStorage =
            database->LoadAsset<Module::Ui::ViewsStorage>(Module::Ui::ViewsStorage::ContentPath);
        manager.dialogPopupSettings = database->LoadAsset<Module::Ui::DialogScreenSettings>(
            Module::Ui::DialogScreenSettings::ContentPath);
        // These checks report a missing asset without ending the test.
        EXPECT_NE(manager.viewsStorage, nullptr);
        EXPECT_NE(manager.dialogPopupSettings, nullptr);
        return manager;
    }

    // Screen objects alive and not about to be destroyed.
    std::size_t LiveScreens()
    {
        std::size_t count = 0;
        // Screens already marked for destruction can still be found until a later step, so they
        // are left out and the count is right straight after a hide.
        for (auto* screen : engine.Scenes().FindObjectsOfType<Module::Ui::AnimatedScreen>(true))
            if (!screen->GetSceneObject().IsDestroyPending())
                ++count;
        return count;
    }

    // Counts matching lines since the world was made, so a second check in one test sees the
    // earlier warnings too. Messages of other levels are ignored.
    std::size_t WarningsWith(std::string_view fragment) const
    {
        std::size_t count = 0;
        for (const auto& line : logs.Lines())
            if (line.level == Engine::LogLevel::Warning && line.text.find(fragment) != std::string::npos)
                ++count;
        return count;
    }

    // The engine comes from the base class and is already built when this initializer runs.
    Engine::Input& input = engine.AddSystem<Engine::Input>(Engine::FramePhase::Input);
    Engine::ScriptedPointer pointer;
    // Filled in the constructor body. Members of derived fixtures are initialized after that, so
    // their initializers may already call AddShippedManager.
    std::shared_ptr<Engine::ContentDatabase> database;
};
