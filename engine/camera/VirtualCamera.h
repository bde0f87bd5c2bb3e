#pragma once

#include "engine/camera/CameraPose.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;

// A camera the game switches to by enabling it: the most recently enabled
// one is live, and the main camera's CameraBrain blends to it. It can follow
// a target (keeping an offset), aim at another, and shake with noise.
class VirtualCamera : public Component
{
public:
    struct Lens
    {
        float fieldOfView = 60.0f; // vertical, degrees
        float nearClipPlane = 0.3f;
        float farClipPlane = 1000.0f;

        static void Describe(TypeBuilder<Lens>& type);
    };

    // Smooth random wobble, scaled by amplitudeGain (0 = still) and sped up by frequencyGain.
    struct Noise
    {
        glm::vec3 positionAmplitude{0.0f};             // units
        glm::vec3 rotationAmplitude{1.0f, 1.0f, 0.5f}; // degrees of pitch, yaw, roll
        float frequency = 1.0f;                        // wobbles per second at frequencyGain 1
        float amplitudeGain = 0.0f;
        float frequencyGain = 1.0f;

        static void Describe(TypeBuilder<Noise>& type);
    };

    Ref<Transform> follow; // the camera keeps followOffset (world) from it
    Ref<Transform> lookAt; // the camera turns to face it
    glm::vec3 followOffset{0.0f};
    Lens lens;
    Noise noise;

    static void Describe(TypeBuilder<VirtualCamera>& type);

    // Live: the most recently enabled virtual camera still enabled.
    bool IsLive() const;
    // What this camera asks the brain for, as of the last camera phase.
    const CameraPose& State() const { return _state; }

    // Moves to the follow target, aims at the look-at target and adds the
    // noise; called by the camera system once per frame.
    void UpdateState(float deltaTime);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    CameraPose _state;
    float _noiseTime = 0.0f;
    glm::vec3 _noisePhase[2]{}; // per axis, position and rotation; drawn from the engine's random
};
} // namespace Engine
