#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
template <typename E> struct EnumBuilder;

enum class AnimatorUpdateMode
{
    Normal,       // game time: pauses and slows with timeScale
    UnscaledTime, // real time, for UI screens that animate while the game is paused
};
void Describe(EnumBuilder<AnimatorUpdateMode>& type);

// Plays an AnimatorController on its object: holds the parameter values,
// the current state and its normalised time, takes transitions when their
// conditions hold, and tells the state behaviours. Updated by the
// AnimatorSystem in the Animation phase while active and enabled.
// Disabling it (or deactivating its object) forgets its state: it starts
// afresh from the default state with default parameter values.
class Animator : public Component
{
public:
    // The id of a parameter or state name, for setters that run every frame.
    static constexpr int StringToHash(std::string_view name)
    {
        std::uint32_t hash = 2166136261u; // FNV-1a
        for (char c : name)
        {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    Animator();
    ~Animator() override;
    // Content fields: "controller" (a controller path), "updateMode", "speed".
    static void Describe(TypeBuilder<Animator>& type);

    std::shared_ptr<const AnimatorController> controller;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1.0f;

    // Setting a parameter the controller lacks, or as the wrong kind, logs a
    // warning and changes nothing. A trigger stays set until a transition
    // uses it.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    bool GetBool(std::string_view name);
    bool GetBool(int id);
    int GetInteger(std::string_view name);
    int GetInteger(int id);
    float GetFloat(std::string_view name);
    float GetFloat(int id);

    // The state playing (the default state before the first update), or -1
    // without a controller.
    int GetCurrentState();
    std::string_view GetCurrentStateName();
    bool IsInState(std::string_view name) { return GetCurrentStateName() == name; }
    float GetNormalisedTime() const { return _normalisedTime; }

    // Jumps to a state (leaving the current one). From inside a state
    // behaviour the jump waits for the end of that callback's update.
    void Play(std::string_view stateName, float normalisedTime = 0.0f);

    // Every behaviour of type T on any state of the controller.
    template <typename T> std::vector<T*> GetBehaviours()
    {
        std::vector<T*> out;
        GetBehaviours(out);
        return out;
    }
    template <typename T> void GetBehaviours(std::vector<T*>& out)
    {
        Prepare();
        for (const auto& behaviour : _behaviours)
            if (auto* t = dynamic_cast<T*>(behaviour.get()))
                out.push_back(t);
    }

    // One update of deltaTime seconds; the AnimatorSystem calls it.
    void Advance(float deltaTime);
    // Finds the objects and fields the clips drive again (after the
    // hierarchy under the animator changed).
    void RebindClips();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The value of one parameter; triggers and bools use `flag`.
    struct Value
    {
        float number = 0.0f;
        int integer = 0;
        bool flag = false;
    };

    // One curve of a clip, tied to what it drives.
    struct Binding
    {
        const AnimationCurve* curve = nullptr;
        Ref<Transform> transform;
        Ref<Component> component;
        float* field = nullptr;
        // What the last sample wrote (NaN before the first), so that a pose
        // held still is not converted and written again every frame; the
        // rotation is kept on the first Euler curve of a transform.
        float written = std::numeric_limits<float>::quiet_NaN();
        glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    bool Prepare();
    void Restart();
    void SampleClip();
    // Applies the run of Euler curves of one transform that starts at
    // `first`; returns the index of its last curve.
    std::uint32_t SampleEulerGroup(std::uint32_t first, std::uint32_t end, float time, float firstValue,
                                   Transform& transform);
    int Parameter(int id, std::string_view name, AnimatorParameterType type, const char* operation);
    Value* ParameterValue(int id, std::string_view name, AnimatorParameterType type, const char* operation);
    void Enter(int state, float normalisedTime);
    void Leave();
    bool ConditionsHold(const AnimatorTransitionInfo& transition) const;
    bool ExitTimeReached(const AnimatorTransitionInfo& transition, float previous) const;
    void TakeTransitions(float previous);
    void ApplyPendingPlay();

    std::shared_ptr<const AnimatorController> _built; // the controller the state below belongs to
    std::vector<Value> _values;
    std::vector<std::unique_ptr<StateMachineBehaviour>> _behaviours;
    std::vector<std::uint32_t> _stateFirstBehaviour; // per state, plus one end entry
    std::vector<Binding> _bindings;
    std::vector<std::uint32_t> _stateFirstBinding; // per state, plus one end entry
    int _state = -1;                               // -1: not entered yet
    float _normalisedTime = 0.0f;
    int _callbackDepth = 0;
    int _pendingState = -1;
    bool _restartPending = false; // disabled from inside a behaviour callback
    float _pendingTime = 0.0f;
};
} // namespace Engine
