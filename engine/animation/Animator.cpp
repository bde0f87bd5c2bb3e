/*
 * Runs a state machine described by a controller and writes the current state's curves into
 * transforms and component fields. Prepare notices a changed controller and rebuilds what depends
 * on it: the behaviours, the curve bindings and the parameter values. Advance then does one
 * update: it enters a state if there is none, moves time on, calls the behaviours, applies a
 * requested Play or a transition, and samples the clip. Behaviour callbacks may call back into the
 * animator, so while _callbackDepth is above zero a Play, a disable or a controller change is held
 * back and carried out afterwards.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimatorControllerCodec.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Engine
{
namespace
{
const char* ParameterTypeName(AnimatorParameterType type)
{
    // There is no default case, so a compiler can warn when an enumerator is added without a name
    // here.
    switch (type)
    {
    case AnimatorParameterType::Float:
        return "Float";
    case AnimatorParameterType::Int:
        return "Int";
    case AnimatorParameterType::Bool:
        return "Bool";
    case AnimatorParameterType::Trigger:
        return "Trigger";
    }
    return "?";
}

// 0, 1 or 2 for a local Euler angle curve, -1 for anything else.
int EulerAxis(AnimatedProperty target)
{
    switch (target)
    {
    case AnimatedProperty::LocalEulerX:
        return 0;
    case AnimatedProperty::LocalEulerY:
        return 1;
    case AnimatedProperty::LocalEulerZ:
        return 2;
    default:
        return -1;
    }
}
} // namespace

void Describe(EnumBuilder<AnimatorUpdateMode>& type)
{
    type.Name("AnimatorUpdateMode")
        .Value("Normal", AnimatorUpdateMode::Normal)
        .Value("UnscaledTime", AnimatorUpdateMode::UnscaledTime);
}

Animator::Animator() = default;
Animator::~Animator() = default;

// Only these settings are registered. The current state, parameter values and bindings are runtime
// data that Prepare and Restart build again.
void Animator::Describe(TypeBuilder<Animator>& type)
{
    type.Name("Animator")
        .Field("controller", &Animator::controller)
        .Field("updateMode", &Animator::updateMode)
        .Field("speed", &Animator::speed);
}

void Animator::OnCreate()
{
    AnimatorSystem::Of(GetEngine()).Add(*this);
}

void Animator::OnEnable()
{
    // A restart left pending by a disable from inside a callback.
    if (_restartPending && _callbackDepth == 0)
        Restart();
}

// Returns the machine to its unentered state. Inside a callback this has to wait: Restart sets
// _state to -1, while the behaviour loop in Advance still uses _state for its bounds and
// TakeTransitions or SampleClip would index with it next.
void Animator::OnDisable()
{
    // Parameters set by other components before it is enabled again are kept.
    if (_callbackDepth > 0)
        _restartPending = true;
    else
        Restart();
}

// Brings the cached data in line with `controller` and returns whether there is one to run.
// Parameter access, Play, GetCurrentState and Advance all call it first, so they work before the
// first update too.
bool Animator::Prepare()
{
    // During a callback the old controller stays in use even if `controller` has changed.
    // Rebuilding then would destroy the behaviour whose method is running and clear the list being
    // walked.
    if (_built == controller || _callbackDepth > 0)
        return _built != nullptr;
    _built = controller;
    _behaviours.clear();
    _stateFirstBehaviour.clear();
    _bindings.clear();
    _stateFirstBinding.clear();
    if (!_built)
    {
        // With no values and no state left, nothing can index into the controller that has gone.
        _values.clear();
        _state = -1;
        return false;
    }
    for (const AnimatorStateInfo& state : _built->States())
    {
        // Offsets into one flat list: states with 2, 0 and 1 behaviours give 0, 2, 2 and, with the
        // closing entry, 3. State i owns the range from entry i up to entry i + 1, so state 1 here
        // is empty.
        _stateFirstBehaviour.push_back(static_cast<std::uint32_t>(_behaviours.size()));
        for (const std::string& typeName : state.behaviours)
        {
            auto behaviour = StateMachineBehaviourRegistry::Create(typeName);
            if (!behaviour)
            {
                // An unknown behaviour is left out and the state's range is just shorter; the
                // other behaviours still run.
                Log::Error("Animator on '{}': unknown state behaviour \"{}\" on state \"{}\"",
                           GetSceneObject().GetName(), typeName, state.name);
                continue;
            }
            behaviour->_typeName = StateMachineBehaviourRegistry::StoredName(typeName);
            _behaviours.push_back(std::move(behaviour));
        }
    }
    // The closing entry lets the last state read its end from entry i + 1 like the others.
    _stateFirstBehaviour.push_back(static_cast<std::uint32_t>(_behaviours.size()));
    RebindClips();
    // Fills _values from the new controller's defaults; parameter lookups index into it as soon as
    // Prepare returns true.
    Restart();
    return true;
}

// Resolves each curve of each state to the transform or field it writes, so that sampling needs no
// path or type lookups. It clears its lists first, so it can run again for the same controller,
// and it leaves the current state and the parameters alone.
void Animator::RebindClips()
{
    _bindings.clear();
    _stateFirstBinding.clear();
    if (!_built)
        return;
    for (const AnimatorStateInfo& state : _built->States())
    {
        _stateFirstBinding.push_back(static_cast<std::uint32_t>(_bindings.size()));
        for (const AnimationCurve& curve : state.clip.curves)
        {
            // An empty path means the animator's own transform.
            Transform* transform = curve.path.empty() ? &GetTransform() : GetTransform().Find(curve.path);
            if (!transform)
            {
                // A curve that can't be resolved gets no binding, so it is reported here once per
                // rebind and not on every sample.
                Log::Warning("Animator on '{}': state \"{}\" animates \"{}\", which is not below it",
                             GetSceneObject().GetName(), state.name, curve.path);
                continue;
            }
            Binding binding;
            // Points into the controller's own curve data, which is why a change of controller has
            // to rebuild the bindings.
            binding.curve = &curve;
            if (curve.target != AnimatedProperty::Field)
            {
                binding.transform = transform;
                _bindings.push_back(binding);
                continue;
            }
            // A field curve names a component type and one of its fields. The first component on
            // the target object that is an instance of that type is taken, and later ones of the
            // same type are not animated.
            const TypeInfo* type = TypeRegistry::Global().Find(curve.component);
            const FieldInfo* field = type ? type->FindField(curve.property) : nullptr;
            Component* component = nullptr;
            if (type && field)
                for (const auto& candidate : transform->GetSceneObject().GetComponents())
                    if (type->isInstance && type->isInstance(*candidate))
                    {
                        component = candidate.get();
                        break;
                    }
            // An unknown type, an unknown field and an object without the component all end here.
            if (!component)
            {
                Log::Warning("Animator on '{}': state \"{}\" animates {}.{} on '{}', which has no {}",
                             GetSceneObject().GetName(), state.name, curve.component, curve.property,
                             transform->GetSceneObject().GetName(), curve.component);
                continue;
            }
            binding.component = component;
            // fromComponent turns the base pointer into the address that the field lookup expects
            // for the concrete type. The resulting address is kept, and SampleClip tests the
            // component before writing through it.
            binding.field = static_cast<float*>(field->In(type->fromComponent(component)));
            _bindings.push_back(binding);
        }
    }
    _stateFirstBinding.push_back(static_cast<std::uint32_t>(_bindings.size()));
}

// Writes the pose of the current state at _normalisedTime. It needs a valid _state, since that
// indexes the binding offsets directly.
void Animator::SampleClip()
{
    const std::uint32_t first = _stateFirstBinding[static_cast<std::size_t>(_state)];
    const std::uint32_t end = _stateFirstBinding[static_cast<std::size_t>(_state) + 1];
    if (first == end)
        return;
    const AnimatorStateInfo& state = _built->States()[static_cast<std::size_t>(_state)];
    // Normalised time counts whole plays of the clip. At 2.25 with a length of 2 seconds this
    // gives 4.5, which a looping state wraps to 0.5. A state that does not loop passes times
    // beyond its length on to Evaluate unchanged.
    float time = _normalisedTime * state.length;
    if (state.loop && state.length > 0.0f)
        time = std::fmod(time, state.length);
    for (std::uint32_t i = first; i < end; ++i)
    {
        Binding& binding = _bindings[i];
        const float value = binding.curve->Evaluate(time);
        if (binding.curve->target == AnimatedProperty::Field)
        {
            if (binding.component)
                *binding.field = value;
            continue;
        }
        Transform* transform = binding.transform.Get();
        // The transform is looked up on every sample, and a binding whose transform no longer
        // resolves is skipped.
        if (!transform)
            continue;
        switch (binding.curve->target)
        {
        case AnimatedProperty::LocalPositionX:
        case AnimatedProperty::LocalPositionY:
        case AnimatedProperty::LocalPositionZ:
        {
            glm::vec3 position = transform->GetLocalPosition();
            // The distance from the X enumerator is the vector index: Y gives 1 and Z gives 2.
            // This relies on the three enumerators being consecutive and in that order, as does
            // the scale case below.
            float& axis = position[static_cast<int>(binding.curve->target) -
                                   static_cast<int>(AnimatedProperty::LocalPositionX)];
            // An axis that already has the value is not written, so a held pose does not touch the
            // transform.
            if (axis != value)
            {
                axis = value;
                transform->SetLocalPosition(position);
            }
            break;
        }
        case AnimatedProperty::LocalScaleX:
        case AnimatedProperty::LocalScaleY:
        case AnimatedProperty::LocalScaleZ:
        {
            glm::vec3 scale = transform->GetLocalScale();
            float& axis = scale[static_cast<int>(binding.curve->target) -
                                static_cast<int>(AnimatedProperty::LocalScaleX)];
            if (axis != value)
            {
                axis = value;
                transform->SetLocalScale(scale);
            }
            break;
        }
        case AnimatedProperty::LocalEulerX:
        case AnimatedProperty::LocalEulerY:
        case AnimatedProperty::LocalEulerZ:
            // The call handles a run of Euler bindings and returns the index of the last one, and
            // the loop's own increment then steps past it. With X, Y and Z at 4, 5 and 6 it
            // returns 6 and sampling goes on at 7.
            i = SampleEulerGroup(i, end, time, value, *transform);
            break;
        case AnimatedProperty::Field:
            break;
        }
    }
}

// `first` must be an Euler binding, and `firstValue` is its curve already evaluated by the caller.
// The run ends at `end`, at a curve that is not an Euler angle, or at a binding for another
// transform.
std::uint32_t Animator::SampleEulerGroup(std::uint32_t first, std::uint32_t end, float time, float firstValue,
                                         Transform& transform)
{
    // The axes of one transform come one after another: they are set
    // together, so the angles apply as written (a pitch past 90 read back
    // between two axes comes back as another triple and would turn the next
    // axis the wrong way) and the rotation is converted once, not per axis.
    glm::vec3 euler(0.0f);
    // One bit per axis found: curves for X and Z only give 0b101, so Y is filled in below from the
    // transform's present angles.
    unsigned axes = 0;
    bool changed = false;
    std::uint32_t last = first;
    for (;; ++last)
    {
        Binding& binding = _bindings[last];
        const int axis = EulerAxis(binding.curve->target);
        euler[axis] = last == first ? firstValue : binding.curve->Evaluate(time);
        axes |= 1u << axis;
        // Compares with the angle this binding wrote last time. A NaN on either side counts as a
        // change.
        changed = changed || !(euler[axis] == binding.written);
        binding.written = euler[axis];
        // Same id, same live transform: no need to look it up again.
        if (last + 1 == end || EulerAxis(_bindings[last + 1].curve->target) < 0 ||
            _bindings[last + 1].transform.Id() != _bindings[first].transform.Id())
            break;
    }
    // A pose held still, and not turned by anyone else since: nothing to do.
    Binding& lead = _bindings[first];
    if (!changed && transform.GetLocalRotation() == lead.writtenRotation)
        return last;
    if (axes != 0b111u)
    {
        const glm::vec3 current = transform.GetLocalEulerAngles();
        for (int axis = 0; axis < 3; ++axis)
            if ((axes & (1u << axis)) == 0)
                euler[axis] = current[axis];
    }
    transform.SetLocalEulerAngles(euler);
    // Read back after the write, so that the next comparison is between two rotations in the form
    // the transform stores.
    lead.writtenRotation = transform.GetLocalRotation();
    return last;
}

// Goes back to the state before the first update without calling OnStateExit. The default state is
// not entered here but by the next Advance, unless a Play comes first. Any Play still waiting is
// dropped.
void Animator::Restart()
{
    _restartPending = false;
    _state = -1;
    _normalisedTime = 0.0f;
    _pendingState = -1;
    _values.clear();
    if (!_built)
        return;
    // Values are stored in the order of the controller's parameters, so an index from
    // FindParameter fits both lists.
    for (const AnimatorParameterInfo& parameter : _built->Parameters())
        _values.push_back({parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool});
}

// Finds the index of a parameter of exactly the given type. A missing controller, an unknown id or
// a different type logs a warning naming `operation` and gives -1; a Bool setter, for example,
// does not accept a Trigger even though both use the flag.
int Animator::Parameter(int id, std::string_view name, AnimatorParameterType type, const char* operation)
{
    if (!Prepare())
    {
        Log::Warning("Animator on '{}': {} with no controller", GetSceneObject().GetName(), operation);
        return -1;
    }
    const int index = _built->FindParameter(id);
    if (index < 0)
    {
        // The overloads that take an id pass an empty name, so the id is all there is to report.
        if (name.empty())
            Log::Warning("Animator on '{}': {}: no parameter with id {} in \"{}\"",
                         GetSceneObject().GetName(), operation, id, _built->Name());
        else
            Log::Warning("Animator on '{}': {}: no parameter \"{}\" in \"{}\"", GetSceneObject().GetName(),
                         operation, name, _built->Name());
        return -1;
    }
    const AnimatorParameterInfo& parameter = _built->Parameters()[static_cast<std::size_t>(index)];
    if (parameter.type != type)
    {
        Log::Warning("Animator on '{}': {}: parameter \"{}\" is a {}, not a {}", GetSceneObject().GetName(),
                     operation, parameter.name, ParameterTypeName(parameter.type), ParameterTypeName(type));
        return -1;
    }
    return index;
}

// The pointer goes into _values and is good only until the next Restart, which refills that list.
// Callers use it at once and don't keep it.
Animator::Value* Animator::ParameterValue(int id, std::string_view name, AnimatorParameterType type,
                                          const char* operation)
{
    const int index = Parameter(id, name, type, operation);
    return index < 0 ? nullptr : &_values[static_cast<std::size_t>(index)];
}

// The name overloads hash the name for the lookup and pass the text along only for the warning.
// The flag stays set until a transition that tests this trigger is taken, ResetTrigger clears it,
// or a restart brings back the default.
void Animator::SetTrigger(std::string_view name)
{
    if (Value* value = ParameterValue(StringToHash(name), name, AnimatorParameterType::Trigger, "SetTrigger"))
        value->flag = true;
}
void Animator::SetTrigger(int id)
{
    if (Value* value = ParameterValue(id, {}, AnimatorParameterType::Trigger, "SetTrigger"))
        value->flag = true;
}
void Animator::ResetTrigger(std::string_view name)
{
    if (Value* value =
            ParameterValue(StringToHash(name), name, AnimatorParameterType::Trigger, "ResetTrigger"))
        value->flag = false;
}
void Animator::ResetTrigger(int id)
{
    if (Value* value = ParameterValue(id, {}, AnimatorParameterType::Trigger, "ResetTrigger"))
        value->flag = false;
}
void Animator::SetBool(std::string_view name, bool flag)
{
    if (Value* value = ParameterValue(StringToHash(name), name, AnimatorParameterType::Bool, "SetBool"))
        value->flag = flag;
}
void Animator::SetBool(int id, bool flag)
{
    if (Value* value = ParameterValue(id, {}, AnimatorParameterType::Bool, "SetBool"))
        value->flag = flag;
}
void Animator::SetInteger(std::string_view name, int integer)
{
    if (Value* value = ParameterValue(StringToHash(name), name, AnimatorParameterType::Int, "SetInteger"))
        value->integer = integer;
}
void Animator::SetInteger(int id, int integer)
{
    if (Value* value = ParameterValue(id, {}, AnimatorParameterType::Int, "SetInteger"))
        value->integer = integer;
}
void Animator::SetFloat(std::string_view name, float number)
{
    if (Value* value = ParameterValue(StringToHash(name), name, AnimatorParameterType::Float, "SetFloat"))
        value->number = number;
}
void Animator::SetFloat(int id, float number)
{
    if (Value* value = ParameterValue(id, {}, AnimatorParameterType::Float, "SetFloat"))
        value->number = number;
}
// A failed lookup logs a warning and reads as false, the same as a parameter that is false. The
// integer and float getters return zero in the same way.
bool Animator::GetBool(std::string_view name)
{
    const Value* value = ParameterValue(StringToHash(name), name, AnimatorParameterType::Bool, "GetBool");
    return value && value->flag;
}
bool Animator::GetBool(int id)
{
    const Value* value = ParameterValue(id, {}, AnimatorParameterType::Bool, "GetBool");
    return value && value->flag;
}
int Animator::GetInteger(std::string_view name)
{
    const Value* value = ParameterValue(StringToHash(name), name, AnimatorParameterType::Int, "GetInteger");
    return value ? value->integer : 0;
}
int Animator::GetInteger(int id)
{
    const Value* value = ParameterValue(id, {}, AnimatorParameterType::Int, "GetInteger");
    return value ? value->integer : 0;
}
float Animator::GetFloat(std::string_view name)
{
    const Value* value = ParameterValue(StringToHash(name), name, AnimatorParameterType::Float, "GetFloat");
    return value ? value->number : 0.0f;
}
float Animator::GetFloat(int id)
{
    const Value* value = ParameterValue(id, {}, AnimatorParameterType::Float, "GetFloat");
    return value ? value->number : 0.0f;
}

// Before any state has been entered this reports the default state, the one Advance would enter.
// It is -1 only when there is no controller.
int Animator::GetCurrentState()
{
    if (!Prepare())
        return -1;
    return _state >= 0 ? _state : _built->DefaultState();
}

std::string_view Animator::GetCurrentStateName()
{
    const int state = GetCurrentState();
    return state < 0 ? std::string_view{}
                     : std::string_view(_built->States()[static_cast<std::size_t>(state)].name);
}

// Outside callbacks the switch happens before this returns, exit and enter callbacks included.
// Inside one it is only noted, and a later Play replaces an earlier one still waiting. Playing the
// current state leaves it and enters it again.
void Animator::Play(std::string_view stateName, float normalisedTime)
{
    if (!Prepare())
    {
        Log::Warning("Animator on '{}': Play(\"{}\") with no controller", GetSceneObject().GetName(),
                     stateName);
        return;
    }
    const int state = _built->FindState(stateName);
    if (state < 0)
    {
        Log::Warning("Animator on '{}': Play: no state \"{}\" in \"{}\"", GetSceneObject().GetName(),
                     stateName, _built->Name());
        return;
    }
    _pendingState = state;
    _pendingTime = normalisedTime;
    if (_callbackDepth == 0)
        ApplyPendingPlay();
}

void Animator::ApplyPendingPlay()
{
    if (_pendingState < 0)
        return;
    const int state = _pendingState;
    // Cleared before the callbacks run, so a Play made by one of them stays noted as a new request
    // and is not wiped out here.
    _pendingState = -1;
    Leave();
    Enter(state, _pendingTime);
}

// The state and time are set before the callbacks, so a behaviour that asks for the current state
// in OnStateEnter gets the new one.
void Animator::Enter(int state, float normalisedTime)
{
    _state = state;
    _normalisedTime = normalisedTime;
    const AnimatorStateInfo& info = _built->States()[static_cast<std::size_t>(state)];
    ++_callbackDepth;
    for (std::uint32_t i = _stateFirstBehaviour[state]; i < _stateFirstBehaviour[state + 1]; ++i)
        _behaviours[i]->OnStateEnter(*this, info);
    --_callbackDepth;
}

// _state is not reset, so during OnStateExit the animator still reports the state being left.
// Before the first state there is nothing to leave.
void Animator::Leave()
{
    if (_state < 0)
        return;
    const int state = _state;
    const AnimatorStateInfo& info = _built->States()[static_cast<std::size_t>(state)];
    ++_callbackDepth;
    for (std::uint32_t i = _stateFirstBehaviour[state]; i < _stateFirstBehaviour[state + 1]; ++i)
        _behaviours[i]->OnStateExit(*this, info);
    --_callbackDepth;
}

// All conditions must hold, and a transition without conditions passes at once.
bool Animator::ConditionsHold(const AnimatorTransitionInfo& transition) const
{
    for (const AnimatorCondition& condition : transition.conditions)
    {
        const Value& value = _values[static_cast<std::size_t>(condition.parameter)];
        const AnimatorParameterType type =
            _built->Parameters()[static_cast<std::size_t>(condition.parameter)].type;
        // Greater and Less work for Int parameters too, by comparing them as floats.
        const float number =
            type == AnimatorParameterType::Float ? value.number : static_cast<float>(value.integer);
        bool holds = false;
        switch (condition.mode)
        {
        case AnimatorConditionMode::If:
            holds = value.flag;
            break;
        case AnimatorConditionMode::IfNot:
            holds = !value.flag;
            break;
        case AnimatorConditionMode::Greater:
            holds = number > condition.threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = number < condition.threshold;
            break;
        case AnimatorConditionMode::Equals:
            // The threshold is a float and is rounded to the nearest integer first, so 2.6 is
            // compared as 3.
            holds = value.integer == static_cast<int>(std::lround(condition.threshold));
            break;
        case AnimatorConditionMode::NotEqual:
            holds = value.integer != static_cast<int>(std::lround(condition.threshold));
            break;
        }
        if (!holds)
            return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransitionInfo& transition, float previous) const
{
    if (!transition.hasExitTime)
        return true;
    const AnimatorStateInfo& state = _built->States()[static_cast<std::size_t>(_state)];
    if (_normalisedTime < transition.exitTime)
        return false;
    // Without a loop, or with an exit time of one play or more, the time is passed once and every
    // later update counts as reached.
    if (!state.loop || transition.exitTime >= 1.0f)
        return true;
    // A looping state passes its exit time once per loop.
    return std::floor(_normalisedTime - transition.exitTime) != std::floor(previous - transition.exitTime) ||
           previous < transition.exitTime;
}

void Animator::TakeTransitions(float previous)
{
    // Transitions from any state come first, then the current state's, each
    // in the controller's order; at most one is taken per update.
    for (int pass = 0; pass < 2; ++pass)
        for (const AnimatorTransitionInfo& transition : _built->Transitions())
        {
            const bool fromAny = transition.from == AnimatorTransitionInfo::AnyState;
            if (pass == 0 ? !fromAny : transition.from != _state)
                continue;
            // This limits only transitions from any state, which would otherwise enter their
            // target again on each update while their conditions hold. A transition from a state
            // to itself is not held back.
            if (fromAny && transition.to == _state && !transition.canTransitionToSelf)
                continue;
            if (!ExitTimeReached(transition, previous) || !ConditionsHold(transition))
                continue;
            // Only the triggers tested by the taken transition are used up; others stay set for
            // later updates. They are cleared before Leave and Enter, so a trigger set again by a
            // callback is kept.
            for (const AnimatorCondition& condition : transition.conditions)
                if (_built->Parameters()[static_cast<std::size_t>(condition.parameter)].type ==
                    AnimatorParameterType::Trigger)
                    _values[static_cast<std::size_t>(condition.parameter)].flag = false;
            Leave();
            Enter(transition.to, 0.0f);
            return;
        }
}

// The order matters: a leftover restart comes first, then a waiting Play, then the default state
// if none was entered. Sampling comes last, so a state entered during this update already shows
// its pose in it.
void Animator::Advance(float deltaTime)
{
    if (!Prepare())
        return;
    if (_restartPending)
        Restart();
    ApplyPendingPlay();
    if (_state < 0)
        Enter(_built->DefaultState(), 0.0f);
    // A callback disabled the animator while a state was being entered. The restart waits for
    // OnEnable or the next Advance, and nothing more is done with this state.
    if (_restartPending)
        return;
    // Takes up a Play made from the exit or enter callbacks above, before `state` is bound to the
    // current state below.
    ApplyPendingPlay();

    const AnimatorStateInfo& state = _built->States()[static_cast<std::size_t>(_state)];
    // Kept for ExitTimeReached, which needs both ends of the step.
    const float previous = _normalisedTime;
    // Time is measured in plays of the clip: 0.5 seconds at normal speeds in a clip of 2 seconds
    // adds 0.25.
    if (state.length > 0.0f)
        _normalisedTime += deltaTime * speed * state.speed / state.length;
    else
        _normalisedTime = std::max(_normalisedTime, 1.0f); // an empty clip is over at once

    ++_callbackDepth;
    for (std::uint32_t i = _stateFirstBehaviour[_state]; i < _stateFirstBehaviour[_state + 1]; ++i)
        _behaviours[i]->OnStateUpdate(*this, state, _normalisedTime);
    --_callbackDepth;
    if (_restartPending)
        return;

    // A Play requested by a behaviour takes the place of this update's transitions, so their
    // triggers stay set.
    if (_pendingState >= 0)
        ApplyPendingPlay();
    else
        TakeTransitions(previous);
    // A disable during the callbacks above leaves the pose as it was.
    if (!_restartPending)
        SampleClip();
}
} // namespace Engine
