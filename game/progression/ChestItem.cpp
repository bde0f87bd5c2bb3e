/*
 * Plays one chest's life through tweens, from the drop-in to the opened picture. Start drops the
 * case and sets it pulsing; a click merely raises OnSelected, so the listener decides whether Open
 * follows. Open stops the pulse and, half a second later, MarkCompleted shrinks the case while the
 * opened picture grows.
 */
#include "game/progression/ChestItem.h"

#include "engine/animation/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace Gameplay
{
void ChestItem::Describe(Engine::TypeBuilder<ChestItem>& type)
{
    type.Name("ChestItem")
        .Field("animator", &ChestItem::animator)
        .Required()
        .Field("complete", &ChestItem::complete)
        .Required()
        .Field("caseObj", &ChestItem::caseObj)
        .Required();
}

void ChestItem::Start()
{
    _collider = GetComponent<Engine::Collider>();
    Engine::SceneObject* model = caseObj.Get();
    if (!model)
        return;
    Engine::Transform& t = model->GetTransform();
    Engine::TweenManager& tweens = GetEngine().Tweens();
    // Read before the case is lifted, since this is where the drop must end: with rest.y at 2 the
    // case starts at 32 and lands at 2.
    const glm::vec3 rest = t.GetLocalPosition();
    t.SetLocalPosition(rest + glm::vec3(0.0f, DropHeight, 0.0f));
    _dropTween = tweens.LocalMoveY(t, rest.y, 0.5f).SetEase(Engine::Ease::OutSine).SetTarget(this);
    _scaleTween = tweens.PunchScale(t, glm::vec3(0.25f), 1.0f, 1, 1.0f).SetLoops(-1).SetTarget(this);
}

void ChestItem::OnDestroy()
{
    _scaleTween.Kill();
    _dropTween.Kill();
    _completeCall.Kill();
}

void ChestItem::OnPointerClick(const Engine::PointerEvent& /*event*/)
{
    OnSelected.Raise(this);
}

void ChestItem::Open()
{
    if (Engine::Animator* a = animator.Get())
        a->SetTrigger(OpenTrigger);
    // The pulse loops without end and would fight MarkCompleted's shrink over the same scale.
    _scaleTween.Kill();
    if (Engine::Collider* c = _collider.Get())
        c->SetEnabled(false);
    _completeCall = GetEngine().Tweens().DelayedCall(0.5f, [this] { MarkCompleted(); }).SetTarget(this);
    _opened = true;
}

void ChestItem::MarkCompleted()
{
    Engine::TweenManager& tweens = GetEngine().Tweens();
    if (Engine::SceneObject* model = caseObj.Get())
    {
        // The callback runs a quarter of a second later, when the case may be gone, so it holds a
        // Ref and not the raw pointer.
        const Engine::Ref<Engine::SceneObject> ref(model);
        tweens.Scale(model->GetTransform(), 0.0f, 0.25f)
            .SetTarget(this)
            .OnComplete(
                [ref]
                {
                    if (Engine::SceneObject* o = ref.Get())
                        o->SetActive(false);
                });
    }
    if (Engine::SceneObject* done = complete.Get())
    {
        done->SetActive(true);
        Engine::Transform& t = done->GetTransform();
        // The full scale has to be read before it is zeroed, because it is the tween's goal.
        const glm::vec3 scale = t.GetLocalScale();
        t.SetLocalScale(glm::vec3(0.0f));
        tweens.Scale(t, scale, 0.25f).SetTarget(this);
    }
}
} // namespace Gameplay
