#pragma once

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

// A portrait screen of 1080 x 1920 pixels with one canvas at the same
// reference size (so canvas units are pixels), an event system and a scripted
// finger.
class WidgetFixture : public TestWorld
{
protected:
    WidgetFixture()
        : input(engine.AddSystem<Engine::Input>(Engine::FramePhase::Input)), ui(Engine::UiSystem::Of(engine))
    {
        input.SetSource(&pointer);
        ui.screenSize = {1080.0f, 1920.0f};
        CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
        Engine::SceneObject& root = CreateObject("Canvas");
        root.AddComponent<Engine::RectTransform>();
        canvas = root.AddComponent<Engine::Canvas>();
        canvas->referenceResolution = {1080.0f, 1920.0f};
    }
    ~WidgetFixture() override { DestroyAllObjects(); }

    // A 200 x 200 image whose centre is `offset` pixels from the screen centre.
    Engine::Image& MakeImage(const char* name, glm::vec2 offset = {0.0f, 0.0f},
                             Engine::SceneObject* parent = nullptr)
    {
        Engine::SceneObject& object = CreateObject(name);
        object.GetTransform().SetParent(parent ? &parent->GetTransform() : &canvas->GetTransform(), false);
        auto* rect = object.AddComponent<Engine::RectTransform>();
        rect->sizeDelta = {200.0f, 200.0f};
        rect->anchoredPosition = offset;
        return *object.AddComponent<Engine::Image>();
    }

    static constexpr glm::vec2 Centre{540.0f, 960.0f};
    static constexpr glm::vec2 Away{540.0f, 100.0f};

    Engine::Input& input;
    Engine::UiSystem& ui;
    Engine::ScriptedPointer pointer;
    Engine::Canvas* canvas = nullptr;
};
