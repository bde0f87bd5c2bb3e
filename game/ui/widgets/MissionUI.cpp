/*
 * Drives one mission entry: its icon, its counter or description, and its completion mark. A setup
 * call fills the entry, UpdateBox rewrites the counter as progress comes in, and reaching the
 * total leads through Complete to the mark's animation. _completed latches that end state: nothing
 * here clears it. Both mark tweens are kept as members so that they can be killed before a restart
 * and on destroy.
 */
#include "game/ui/widgets/MissionUI.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

#include <utility>

namespace UI
{
void MissionUI::Describe(Engine::TypeBuilder<MissionUI>& type)
{
    type.Name("MissionUI")
        .Field("format", &MissionUI::format)
        .Field("icon", &MissionUI::icon)
        .Field("bg", &MissionUI::bg)
        .Field("description", &MissionUI::description)
        .Field("counterHolder", &MissionUI::counterHolder)
        .Field("counterText", &MissionUI::counterText)
        .Field("completeImg", &MissionUI::completeImg)
        .Field("disabledColor", &MissionUI::disabledColor);
}

void MissionUI::Start()
{
    // An entry completed before its first frame keeps its mark.
    if (_completed)
        return;
    if (Engine::Image* mark = completeImg.Get())
        mark->GetSceneObject().SetActive(false);
}

void MissionUI::OnDestroy()
{
    KillMarkTweens();
}

void MissionUI::ShowIcon(const std::string& iconSprite)
{
    if (Engine::Image* image = icon.Get())
    {
        image->sprite = iconSprite;
        image->GetSceneObject().SetActive(true);
    }
}

void MissionUI::SetupCounter(int totalCount, std::string text)
{
    if (totalCount == 1)
    {
        if (Engine::SceneObject* group = counterHolder.Get())
            group->SetActive(false);
        return;
    }
    if (Engine::Text* counter = counterText.Get())
        counter->text = std::move(text);
}

void MissionUI::SetupBox(const std::string& iconSprite, int totalCount)
{
    ShowIcon(iconSprite);
    // The box counts up, so a mission of 5 starts at "0/5"; the description form shows the plain
    // amount, "x5".
    SetupCounter(totalCount, "0/" + std::to_string(totalCount));
}

void MissionUI::SetupWithDescription(const std::string& iconSprite, const std::string& descriptionText,
                                     int totalCount)
{
    ShowIcon(iconSprite);
    if (Engine::Text* line = description.Get())
        line->text = descriptionText;
    SetupCounter(totalCount, "x" + std::to_string(totalCount));
}

void MissionUI::UpdateBox(int count, int totalCount)
{
    if (Engine::Text* counter = counterText.Get())
        counter->text = std::to_string(count) + "/" + std::to_string(totalCount);
    // Completion needs the exact total: 2 of 3 only rewrites the text, 3 of 3 also completes the
    // entry.
    if (count == totalCount)
        Complete();
}

void MissionUI::Complete()
{
    // A mission completes once; a repeated report must not restart the mark.
    if (_completed)
        return;
    // Set before the mark is looked up, so an entry without one still counts as completed.
    _completed = true;
    if (Engine::SceneObject* group = counterHolder.Get())
        group->SetActive(false);
    if (Engine::Image* back = bg.Get())
        back->color = disabledColor;
    if (Engine::Image* image = icon.Get())
        image->color = disabledColor;
    PlayCompleteMark();
}

void MissionUI::PlayCompleteMark()
{
    Engine::Image* mark = completeImg.Get();
    if (!mark)
        return;
    KillMarkTweens();
    Engine::Transform& transform = mark->GetTransform();
    // The current scale is multiplied, so a mark at scale 1 starts at 4. The tween below ends at
    // scale 1 whatever the mark had before.
    transform.SetLocalScale(transform.GetLocalScale() * CompleteStartScale);
    mark->SetAlpha(CompleteStartAlpha);
    // Shown only after scale and alpha are set, so the mark does not appear in its resting state
    // first.
    mark->GetSceneObject().SetActive(true);
    Engine::TweenManager& tweens = GetEngine().Tweens();
    // Real time: the last mission completes as the closing slow motion
    // begins, and its mark must still settle before the win screen.
    _markScale = tweens.Scale(transform, glm::vec3(1.0f), CompleteDuration)
                     .SetEase(Engine::Ease::OutBounce)
                     .SetClock(Engine::TweenClock::Real);
    _markFade = tweens.Fade(*mark, 1.0f, CompleteDuration)
                    .SetEase(Engine::Ease::OutBounce)
                    .SetClock(Engine::TweenClock::Real);
}

void MissionUI::KillMarkTweens()
{
    _markScale.Kill();
    _markFade.Kill();
}
} // namespace UI
