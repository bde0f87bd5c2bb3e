/*
 * Keeps one output pose and writes it to the object's transform and Camera each frame. When the
 * live camera changes, the current output is frozen as the starting point and blended towards the
 * new camera's pose by the weight of the chosen blend; otherwise the output is simply the active
 * camera's pose. The camera system must update the virtual cameras before it calls UpdateBrain, so
 * that the pose read here belongs to the same frame.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/scene/Transform.h"

namespace Engine
{
namespace
{
// Float sums of frame times fall a hair short of round durations: 15 frames
// of 1/60 s must finish a 0.25 s blend.
constexpr float TimeTolerance = 1e-5f;

CameraPose Blend(const CameraPose& from, const CameraPose& to, float weight)
{
    CameraPose pose;
    pose.position = from.position + (to.position - from.position) * weight;
    pose.rotation = Math::Slerp(from.rotation, to.rotation, weight);
    pose.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * weight;
    pose.nearClipPlane = from.nearClipPlane + (to.nearClipPlane - from.nearClipPlane) * weight;
    pose.farClipPlane = from.farClipPlane + (to.farClipPlane - from.farClipPlane) * weight;
    return pose;
}
} // namespace

void CameraBrain::Describe(TypeBuilder<CameraBrain>& type)
{
    type.Name("CameraBrain")
        .Field("defaultBlend", &CameraBrain::defaultBlend)
        .Field("customBlends", &CameraBrain::customBlends)
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

// Returned by value, so a running blend keeps its style and duration even if the asset's entries
// change meanwhile.
CameraBlendDefinition CameraBrain::BlendBetween(const VirtualCamera* from, const VirtualCamera& to) const
{
    if (customBlends)
    {
        // The previous camera may be gone; an empty name then stands in for it, and entries from
        // any camera can still match.
        std::string_view fromName =
            from ? std::string_view(from->GetSceneObject().GetName()) : std::string_view();
        if (const CameraBlendDefinition* found = customBlends->Find(fromName, to.GetSceneObject().GetName()))
            return *found;
    }
    return defaultBlend;
}

void CameraBrain::UpdateBrain(VirtualCamera* live, float deltaTime, float unscaledDeltaTime)
{
    float delta = ignoreTimeScale ? unscaledDeltaTime : deltaTime;
    if (live && (!_hasActive || live != _active.Get()))
    {
        VirtualCamera* previous = _active.Get();
        _active = live;
        _hasActive = true;
        // From wherever the view is now, mid-blend included; the first camera is a cut.
        _blend =
            _hasOutput ? BlendBetween(previous, *live) : CameraBlendDefinition{CameraBlendStyle::Cut, 0.0f};
        // Returning to the first camera halfway through a blend therefore starts from the halfway
        // view and takes the full time of the new blend, without a jump.
        _blendFrom = _output;
        // The frame's delta is not added on the frame of the switch, so a blend first shows its
        // starting pose and moves from the next frame on.
        _blendElapsed = 0.0f;
        _blending = !_blend.IsCut();
    }
    else if (_blending)
    {
        _blendElapsed += delta;
        if (_blendElapsed + TimeTolerance >= _blend.time)
            _blending = false;
    }

    if (VirtualCamera* active = _active.Get())
    {
        // Read anew each frame, so a blend homes in on a camera that is itself moving. With no
        // live camera the last active one still supplies the pose, and a running blend carries on
        // to its end.
        const CameraPose& target = active->State();
        _output = _blending ? Blend(_blendFrom, target, _blend.Weight(_blendElapsed)) : target;
        _hasOutput = true;
    }
    else if (_blending)
        _blending = false; // the camera it blended to is gone: hold the view
    if (_hasOutput)
        Apply();
}

void CameraBrain::Apply()
{
    GetTransform().SetPositionAndRotation(_output.position, _output.rotation);
    // The Camera is optional: without one the transform still moves and the lens values are
    // dropped.
    if (Camera* camera = GetComponent<Camera>())
    {
        camera->fieldOfView = _output.fieldOfView;
        camera->nearClipPlane = _output.nearClipPlane;
        camera->farClipPlane = _output.farClipPlane;
    }
}

void CameraBrain::OnEnable()
{
    CameraSystem::Of(GetEngine()).Add(*this);
}
void CameraBrain::OnDisable()
{
    CameraSystem::Of(GetEngine()).Remove(*this);
}
} // namespace Engine
