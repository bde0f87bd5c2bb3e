#pragma once

#include "engine/content/ContentError.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
enum class AnimatorParameterType
{
    Float,
    Int,
    Bool,
    Trigger,
};

// How a transition condition compares its parameter with the threshold.
// If / IfNot test a bool or trigger; the others a number.
enum class AnimatorConditionMode
{
    If,
    IfNot,
    Greater,
    Less,
    Equals,
    NotEqual,
};

struct AnimatorParameterInfo
{
    std::string name;
    int id = 0; // Animator::StringToHash(name)
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition
{
    int parameter = 0; // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

// What one curve of a clip drives on the animator's object or a child of it.
enum class AnimatedProperty
{
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    Field, // a number field a component registered for content
};

struct AnimationKey
{
    float time = 0.0f;
    float value = 0.0f;
};

// A value over time, linear between keys and held beyond the first and last.
struct AnimationCurve
{
    std::string path;      // child path from the animator's object ("" = the object itself)
    std::string component; // type name for AnimatedProperty::Field, else empty
    std::string property;  // as written: "localScale.x", or the field name
    AnimatedProperty target = AnimatedProperty::LocalPositionX;
    std::vector<AnimationKey> keys; // times strictly increasing

    float Evaluate(float time) const;
};

// A procedural clip: named properties driven by curves.
struct AnimationClip
{
    std::vector<AnimationCurve> curves;
};

struct AnimatorStateInfo
{
    std::string name;
    int id = 0;
    float length = 1.0f; // seconds of the clip at speed 1; defaults to the clip's last key
    float speed = 1.0f;
    bool loop = false;
    std::vector<std::string> behaviours; // state behaviour type names
    AnimationClip clip;
};

struct AnimatorTransitionInfo
{
    static constexpr int AnyState = -1;

    int from = AnyState; // state index, or AnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f; // normalised time of the source state
    // Only for transitions from any state: may it restart the state it leads to.
    bool canTransitionToSelf = true;
};

// A state machine asset shared by every animator that plays it: parameters,
// states (clip length, speed, loop, behaviours) and transitions between them.
// Loaded from JSON under content/ (animators/*.json); its name is its path:
//
//   { "parameters": [ {"name": "Open", "type": "Trigger"} ],
//     "defaultState": "Closed",
//     "states": [ {"name": "Closed"},
//                 {"name": "Opening", "length": 0.5, "behaviours": ["ShowState"],
//                  "clip": {"curves": [{"path": "Lid", "property": "localEulerAngles.x",
//                                       "keys": [[0, 0], [0.5, -80]]},
//                                      {"component": "CanvasGroup", "property": "alpha",
//                                       "keys": [[0, 0], [0.2, 1]]}]}} ],
//     "transitions": [ {"from": "Any State", "to": "Opening",
//                       "conditions": [ {"parameter": "Open", "mode": "If"} ]} ] }
class AnimatorController
{
public:
    // Builds a controller from JSON. On bad content returns nullptr and adds
    // every problem to `errors`, each naming the file, the JSON pointer and
    // what was expected. Behaviour names must be registered beforehand.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& json,
                                                              std::string_view file, ContentErrors& errors);
    // Reads and parses a file; `name` is how errors name it (its content path).
    static std::shared_ptr<const AnimatorController> LoadFile(const std::string& path, ContentErrors& errors,
                                                              std::string_view name = {});

    // Index of the parameter / state, or -1.
    int FindParameter(int id) const;
    int FindState(std::string_view name) const;

    // Where it was loaded from, for messages.
    const std::string& Name() const { return _name; }
    const std::vector<AnimatorParameterInfo>& Parameters() const { return _parameters; }
    const std::vector<AnimatorStateInfo>& States() const { return _states; }
    const std::vector<AnimatorTransitionInfo>& Transitions() const { return _transitions; }
    int DefaultState() const { return _defaultState; }

private:
    std::string _name;
    std::vector<AnimatorParameterInfo> _parameters;
    std::vector<AnimatorStateInfo> _states;
    std::vector<AnimatorTransitionInfo> _transitions;
    int _defaultState = 0;
};
} // namespace Engine
