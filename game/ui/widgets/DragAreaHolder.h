#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/common/SceneSingleton.h"
#include "game/ui/widgets/DragArea.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace UI
{
// Owns the left and right drag areas and says which one a finger holds, for
// the view rotation. While one is held the other is hidden, so a finger
// sliding across the screen never holds both.
class DragAreaHolder : public Helpers::SceneSingleton<DragAreaHolder>
{
public:
    static void Describe(Engine::TypeBuilder<DragAreaHolder>& type);

    Engine::Event<> OnAreaEnter;
    Engine::Event<> OnAreaUp;

    // -1 while the left area is held, +1 for the right one, 0 otherwise.
    float direction = 0.0f;

    Engine::Ref<DragArea> leftArea;
    Engine::Ref<DragArea> rightArea;

    void Start() override;
    void OnDestroy() override;

private:
    void LeftEnter();
    void RightEnter();
    void AreaExit();
    void AreaUp();
    static void SetAreaActive(const Engine::Ref<DragArea>& area, bool active);

    bool _subscribed = false;
};
} // namespace UI
