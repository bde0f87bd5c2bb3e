/*
 * Computes the pose a virtual camera asks for: it moves its own transform to follow and face its
 * targets, copies that and the lens into the state, then adds shake to the state alone. Enabling
 * it makes it the live camera in the camera system, which from then on calls UpdateState each
 * frame until it is disabled. The brain reads the finished state.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <numbers>

namespace Engine
{
namespace
{
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

// Two sines at unrelated rates: smooth, never visibly periodic, within [-1, 1].
glm::vec3 Wobble(float time, glm::vec3 phase)
{
    glm::vec3 out;
    // The weights 0.6 and 0.4 add up to 1, which bounds the result. The first sine completes one
    // cycle per unit of time, so the caller's frequency counts cycles.
    for (int axis = 0; axis < 3; ++axis)
        out[axis] = 0.6f * std::sin(TwoPi * time + phase[axis]) +
                    0.4f * std::sin(TwoPi * 2.37f * time + 1.7f * phase[axis]);
    return out;
}
} // namespace

void VirtualCamera::Lens::Describe(TypeBuilder<Lens>& type)
{
    type.Name("VirtualCameraLens")
        .Field("fieldOfView", &Lens::fieldOfView)
        .Field("nearClipPlane", &Lens::nearClipPlane)
        .Field("farClipPlane", &Lens::farClipPlane);
}

void VirtualCamera::Noise::Describe(TypeBuilder<Noise>& type)
{
    type.Name("VirtualCameraNoise")
        .Field("positionAmplitude", &Noise::positionAmplitude)
        .Field("rotationAmplitude", &Noise::rotationAmplitude)
        .Field("frequency", &Noise::frequency)
        .Field("amplitudeGain", &Noise::amplitudeGain)
        .Field("frequencyGain", &Noise::frequencyGain);
}

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& type)
{
    type.Name("VirtualCamera")
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("lens", &VirtualCamera::lens)
        .Field("noise", &VirtualCamera::noise);
}

bool VirtualCamera::IsLive() const
{
    // Uses GetSystem rather than Of, so that asking does not create the system; without one, no
    // camera is live.
    const CameraSystem* system = GetEngine().GetSystem<CameraSystem>();
    return system && system->LiveCamera() == this;
}

void VirtualCamera::OnCreate()
{
    // Random starting phases keep cameras with equal noise settings from shaking in unison, and
    // position from moving in step with rotation.
    Random& random = GetEngine().random;
    for (glm::vec3& phase : _noisePhase)
        phase = glm::vec3(random.Range(0.0f, TwoPi), random.Range(0.0f, TwoPi), random.Range(0.0f, TwoPi));
    UpdateState(0.0f);
}

void VirtualCamera::OnEnable()
{
    // The pose it asks for is current from the moment it goes live.
    UpdateState(0.0f);
    CameraSystem::Of(GetEngine()).Activate(*this);
}

void VirtualCamera::OnDisable()
{
    CameraSystem::Of(GetEngine()).Deactivate(*this);
}

void VirtualCamera::UpdateState(float deltaTime)
{
    Transform& transform = GetTransform();
    // Position comes before rotation, because the look direction is measured from the new place.
    // The offset is along world axes and does not turn with the target.
    if (Transform* target = follow.Get())
        transform.SetPosition(target->GetPosition() + followOffset);
    if (Transform* target = lookAt.Get())
    {
        glm::vec3 toTarget = target->GetPosition() - transform.GetPosition();
        // Closer than about 0.00001 units there is no usable direction, so the last rotation is
        // kept.
        if (glm::dot(toTarget, toTarget) > 1e-10f)
            transform.SetRotation(Math::LookRotation(toTarget));
    }

    _state.position = transform.GetPosition();
    _state.rotation = transform.GetRotation();
    _state.fieldOfView = lens.fieldOfView;
    _state.nearClipPlane = lens.nearClipPlane;
    _state.farClipPlane = lens.farClipPlane;

    // Time is accumulated rather than computed from a clock, so changing the frequency alters the
    // pace without a jump in the shake. It runs on even while the gain is zero.
    _noiseTime += deltaTime * noise.frequency * noise.frequencyGain;
    if (noise.amplitudeGain == 0.0f)
        return;
    glm::vec3 shift = noise.positionAmplitude * noise.amplitudeGain * Wobble(_noiseTime, _noisePhase[0]);
    glm::vec3 turn = noise.rotationAmplitude * noise.amplitudeGain * Wobble(_noiseTime, _noisePhase[1]);
    // The shift is turned into the camera's own axes, using the rotation before shake is added. As
    // the transform is left alone, the next frame starts from the steady pose and shakes do not
    // pile up.
    _state.position += _state.rotation * shift;
    // Multiplying on the right applies the turn about the camera's own axes rather than the
    // world's.
    _state.rotation = _state.rotation * Math::Euler(turn);
}
} // namespace Engine
