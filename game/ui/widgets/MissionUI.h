#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/widgets/MissionsUIFormat.h"

#include <glm/vec4.hpp>
#include <string>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace UI
{
// One mission in a mission list: the bot kind's icon, its progress counter
// (or the mission text) and a mark that bounces in once the mission is done.
class MissionUI : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<MissionUI>& type);

    // How long the completion mark takes to settle.
    static constexpr float CompleteDuration = 1.0f;
    // The mark starts this many times its size, and this faint.
    static constexpr float CompleteStartScale = 4.0f;
    static constexpr float CompleteStartAlpha = 0.3f;

    MissionsUIFormat format = MissionsUIFormat::Box;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Image> bg;
    Engine::Ref<Engine::Text> description;
    Engine::Ref<Engine::SceneObject> counterHolder;
    Engine::Ref<Engine::Text> counterText;
    Engine::Ref<Engine::Image> completeImg; // optional
    glm::vec4 disabledColor{0.45f, 0.45f, 0.45f, 0.6f};

    void Start() override;
    void OnDestroy() override;

    void SetupBox(const std::string& iconSprite, int totalCount);
    void SetupWithDescription(const std::string& iconSprite, const std::string& descriptionText,
                              int totalCount);
    void UpdateBox(int count, int totalCount);

    bool IsCompleted() const { return _completed; }

private:
    void ShowIcon(const std::string& iconSprite);
    // A mission of one needs no counter; otherwise the counter reads `text`.
    void SetupCounter(int totalCount, std::string text);
    void Complete();
    void PlayCompleteMark();
    void KillMarkTweens();

    bool _completed = false;
    Engine::Tween _markScale;
    Engine::Tween _markFade;
};
} // namespace UI
