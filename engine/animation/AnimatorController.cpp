/*
 * Turns a JSON description of an animation state machine into a shared, read-only controller, and
 * evaluates the keyed curves of its clips. LoadFile opens and parses the text, then FromJson
 * builds parameters, states with their clips, the default state and transitions, in that order,
 * because later parts name earlier ones and those names are resolved to indexes on the spot. One
 * Reader goes through the whole load and carries the caller's error list and a failed flag. A bad
 * entry is reported and reading goes on, but a controller is handed out only if that flag was
 * never set.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>

namespace Engine
{
namespace
{
using Json = nlohmann::json;

// As a transition's "from", this stands for no particular state. FromJson refuses it as a state
// name, so "from" can't mean two things.
constexpr std::string_view AnyStateName = "Any State";

// Reads one controller document, collecting every problem instead of
// stopping at the first, so one validation run shows them all.
class Reader
{
public:
    // The file name is copied, but the error list is held by reference, so the list must outlive
    // the reader.
    Reader(std::string_view file, ContentErrors& errors) : _file(file), _errors(errors) {}

    // `pointer` is the path of the faulty value inside the document, such as
    // "/states/2/clip/curves/0/property"; an empty one means the root. Problems found through the
    // reader have to come through here, because this is what sets the flag that makes FromJson
    // return null.
    void Error(const std::string& pointer, const std::string& message)
    {
        _errors.push_back({_file, pointer, message});
        _failed = true;
    }
    void Expected(const std::string& pointer, const char* expected, const Json& found)
    {
        Error(pointer, fmt::format("expected {}, found {}", expected, DescribeJson(found)));
    }
    // Tells whether this reader reported anything. The error list can't answer that, since the
    // caller may pass one that already holds entries from other files.
    bool Failed() const { return _failed; }

    // Returns a pointer into the document, valid while the document lives unchanged, or null when
    // the key is absent. An absent required key is reported at the object itself, because there is
    // no value to point at; values of the wrong kind are reported by the callers at pointer + "/"
    // + key.
    const Json* Member(const Json& object, const std::string& pointer, const char* key, bool required)
    {
        auto it = object.find(key);
        if (it == object.end())
        {
            if (required)
                Error(pointer, fmt::format("missing \"{}\"", key));
            return nullptr;
        }
        return &*it;
    }

    // Like the other Read functions, leaves `out` as it was when the key is absent or of the wrong
    // kind, so whatever the caller put there serves as the default.
    void ReadString(const Json& object, const std::string& pointer, const char* key, std::string& out,
                    bool required)
    {
        if (const Json* value = Member(object, pointer, key, required))
        {
            if (value->is_string())
                out = value->get<std::string>();
            else
                Expected(pointer + "/" + key, "a string", *value);
        }
    }
    // Accepts whole numbers too, so 1 and 1.0 read the same.
    void ReadFloat(const Json& object, const std::string& pointer, const char* key, float& out)
    {
        if (const Json* value = Member(object, pointer, key, false))
        {
            if (value->is_number())
                out = value->get<float>();
            else
                Expected(pointer + "/" + key, "a number", *value);
        }
    }
    // Stricter than ReadFloat: 2.0 is reported, because the JSON library stores it as a
    // floating-point number.
    void ReadInt(const Json& object, const std::string& pointer, const char* key, int& out)
    {
        if (const Json* value = Member(object, pointer, key, false))
        {
            if (value->is_number_integer())
                out = value->get<int>();
            else
                Expected(pointer + "/" + key, "a whole number", *value);
        }
    }
    void ReadBool(const Json& object, const std::string& pointer, const char* key, bool& out)
    {
        if (const Json* value = Member(object, pointer, key, false))
        {
            if (value->is_boolean())
                out = value->get<bool>();
            else
                Expected(pointer + "/" + key, "true or false", *value);
        }
    }
    // Null covers both an absent list and a value that isn't a list. Callers can skip the section
    // in either case, as whatever needed reporting has been reported.
    const Json* List(const Json& object, const std::string& pointer, const char* key, bool required)
    {
        const Json* value = Member(object, pointer, key, required);
        if (value && !value->is_array())
        {
            Expected(pointer + "/" + key, "a list", *value);
            return nullptr;
        }
        return value;
    }

private:
    std::string _file;
    ContentErrors& _errors;
    bool _failed = false;
};

// Matching is exact, including case. On false `out` is untouched, and the caller reports the error
// because it knows the path.
bool ParseParameterType(std::string_view text, AnimatorParameterType& out)
{
    static constexpr std::pair<std::string_view, AnimatorParameterType> names[] = {
        {"Float", AnimatorParameterType::Float},
        {"Int", AnimatorParameterType::Int},
        {"Bool", AnimatorParameterType::Bool},
        {"Trigger", AnimatorParameterType::Trigger},
    };
    for (const auto& [name, type] : names)
        if (text == name)
        {
            out = type;
            return true;
        }
    return false;
}

bool ParseConditionMode(std::string_view text, AnimatorConditionMode& out)
{
    static constexpr std::pair<std::string_view, AnimatorConditionMode> names[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual},
    };
    for (const auto& [name, mode] : names)
        if (text == name)
        {
            out = mode;
            return true;
        }
    return false;
}

// Each axis is a property of its own, so animating a whole position takes three curves. Names that
// aren't listed, such as "localPosition" without an axis, give false.
bool ParseTransformProperty(std::string_view text, AnimatedProperty& out)
{
    static constexpr std::pair<std::string_view, AnimatedProperty> names[] = {
        {"localPosition.x", AnimatedProperty::LocalPositionX},
        {"localPosition.y", AnimatedProperty::LocalPositionY},
        {"localPosition.z", AnimatedProperty::LocalPositionZ},
        {"localScale.x", AnimatedProperty::LocalScaleX},
        {"localScale.y", AnimatedProperty::LocalScaleY},
        {"localScale.z", AnimatedProperty::LocalScaleZ},
        {"localEulerAngles.x", AnimatedProperty::LocalEulerX},
        {"localEulerAngles.y", AnimatedProperty::LocalEulerY},
        {"localEulerAngles.z", AnimatedProperty::LocalEulerZ},
    };
    for (const auto& [name, property] : names)
        if (text == name)
        {
            out = property;
            return true;
        }
    return false;
}

// Reads a state's "clip"; returns the time of its last key (0 without keys).
float ReadClip(Reader& reader, const Json& json, const std::string& pointer, AnimationClip& clip)
{
    float end = 0.0f;
    if (!json.is_object())
    {
        reader.Expected(pointer, "an object", json);
        return end;
    }
    const Json* curves = reader.List(json, pointer, "curves", true);
    if (!curves)
        return end;
    for (std::size_t i = 0; i < curves->size(); ++i)
    {
        const Json& entry = (*curves)[i];
        const std::string where = fmt::format("{}/curves/{}", pointer, i);
        if (!entry.is_object())
        {
            reader.Expected(where, "an object", entry);
            continue;
        }
        AnimationCurve curve;
        reader.ReadString(entry, where, "path", curve.path, false);
        reader.ReadString(entry, where, "component", curve.component, false);
        reader.ReadString(entry, where, "property", curve.property, true);
        bool targetOk = true;
        // Leaving out "component" and writing "Transform" mean the same. Clearing the name gives
        // both one form, so an empty component marks a transform curve from here on.
        if (curve.component.empty() || curve.component == "Transform")
        {
            curve.component.clear();
            // The emptiness test keeps a missing property, which ReadString has already reported,
            // from being reported a second time as an unknown one.
            if (!curve.property.empty() && !ParseTransformProperty(curve.property, curve.target))
            {
                reader.Error(
                    where + "/property",
                    fmt::format("expected localPosition, localScale or localEulerAngles with .x, .y or .z, "
                                "found \"{}\"",
                                curve.property));
                targetOk = false;
            }
        }
        else
        {
            curve.target = AnimatedProperty::Field;
            // Component types must be in the global registry before a controller that animates
            // them is loaded; otherwise the curve is reported as having an unknown component.
            const TypeInfo* type = TypeRegistry::Global().Find(curve.component);
            // `field` stays null when the type is unknown, so the checks below look at the type
            // first and report only that. The codec is compared by address: a field qualifies only
            // if it uses the one Codecs::Float() object, which keeps out integer and other fields.
            const FieldInfo* field = type ? type->FindField(curve.property) : nullptr;
            if (!type || !type->isComponent)
            {
                reader.Error(where + "/component",
                             fmt::format("unknown component type \"{}\"", curve.component));
                targetOk = false;
            }
            else if (!curve.property.empty() && (!field || field->codec != &Codecs::Float()))
            {
                reader.Error(where + "/property", fmt::format("\"{}\" is not a number field of {}",
                                                              curve.property, curve.component));
                targetOk = false;
            }
        }
        if (const Json* keys = reader.List(entry, where, "keys", true))
        {
            if (keys->empty())
                reader.Error(where + "/keys", "expected at least one key");
            for (std::size_t k = 0; k < keys->size(); ++k)
            {
                const Json& key = (*keys)[k];
                const std::string at = fmt::format("{}/keys/{}", where, k);
                if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number())
                {
                    reader.Error(at, fmt::format("expected [time, value], found {}", DescribeJson(key)));
                    continue;
                }
                const AnimationKey parsed{key[0].get<float>(), key[1].get<float>()};
                // Strictly increasing times let Evaluate divide by the gap between two
                // neighbouring keys without meeting zero. The comparisons are negated so that a
                // NaN time fails them too. A refused key isn't stored, so the next is measured
                // against the last accepted one: with times 0, 0.5, 0.5, 1 only the third is
                // reported.
                if (!(parsed.time >= 0.0f) ||
                    (!curve.keys.empty() && !(parsed.time > curve.keys.back().time)))
                {
                    reader.Error(at, "key times must start at 0 or later and increase");
                    continue;
                }
                curve.keys.push_back(parsed);
            }
        }
        // The clip ends with its longest curve: curves ending at 0.5 and 2 give 2.
        if (!curve.keys.empty())
            end = std::max(end, curve.keys.back().time);
        if (targetOk)
            clip.curves.push_back(std::move(curve));
    }
    return end;
}

// Says which tests make sense for which kind of parameter. A trigger takes only If, a float only
// Greater and Less, since exact equality is unreliable for floats. Past those two returns, a bool
// takes If and IfNot, and an int takes the remaining four: Greater, Less, Equals and NotEqual.
bool ModeFitsType(AnimatorConditionMode mode, AnimatorParameterType type)
{
    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    const bool test = mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
    if (type == AnimatorParameterType::Trigger)
        return mode == AnimatorConditionMode::If;
    if (type == AnimatorParameterType::Float)
        return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
    return flag ? test : !test;
}
} // namespace

// Interpolates linearly between the two keys around `time` and holds the first or last value
// outside their range; looping is left to the caller. Relies on the increasing key times that
// ReadClip enforces.
float AnimationCurve::Evaluate(float time) const
{
    if (keys.empty())
        return 0.0f;
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // Clips have a handful of keys: a linear scan beats a search.
    std::size_t next = 1;
    // The scan needs no bounds check: `time` lies before the last key here, so it stops there at
    // the latest. With keys (0, 0), (0.5, 10), (1, 0) and time 0.75 it stops at next = 2, t is 0.5
    // and the result is 10 + (0 - 10) * 0.5 = 5.
    while (keys[next].time < time)
        ++next;
    const AnimationKey& a = keys[next - 1];
    const AnimationKey& b = keys[next];
    const float t = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * t;
}

// Compares ids, which are name hashes, so a different name with the same hash would match as well.
// FromJson refuses two parameters with one id, so in a loaded controller at most one entry fits.
int AnimatorController::FindParameter(int id) const
{
    for (std::size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].id == id)
            return static_cast<int>(i);
    return -1;
}

// Compares names rather than ids and returns the index, or -1. During loading it sees only the
// states added so far, which is what the duplicate check needs.
int AnimatorController::FindState(std::string_view name) const
{
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Builds a controller from a parsed document, or returns null after adding at least one entry to
// `errors`. `file` becomes the controller's name and labels the errors. Skipped entries shift the
// indexes of later ones, and failed lookups leave -1 behind, but neither gets out, because each
// also marks the reader as failed.
std::shared_ptr<const AnimatorController>
AnimatorController::FromJson(const nlohmann::json& json, std::string_view file, ContentErrors& errors)
{
    Reader reader(file, errors);
    if (!json.is_object())
    {
        reader.Expected("", "an object", json);
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->_name = std::string(file);

    if (const Json* parameters = reader.List(json, "", "parameters", false))
        for (std::size_t i = 0; i < parameters->size(); ++i)
        {
            const Json& entry = (*parameters)[i];
            const std::string pointer = fmt::format("/parameters/{}", i);
            if (!entry.is_object())
            {
                reader.Expected(pointer, "an object", entry);
                continue;
            }
            AnimatorParameterInfo parameter;
            reader.ReadString(entry, pointer, "name", parameter.name, true);
            std::string type;
            reader.ReadString(entry, pointer, "type", type, true);
            if (!type.empty() && !ParseParameterType(type, parameter.type))
                reader.Error(pointer + "/type",
                             fmt::format("expected one of Float, Int, Bool, Trigger, found \"{}\"", type));
            reader.ReadFloat(entry, pointer, "defaultFloat", parameter.defaultFloat);
            reader.ReadInt(entry, pointer, "defaultInt", parameter.defaultInt);
            reader.ReadBool(entry, pointer, "defaultBool", parameter.defaultBool);
            parameter.id = Animator::StringToHash(parameter.name);
            // Looked up before the parameter is added, so it can't clash with itself. Two
            // different names with one hash must be refused as well, since setters that take an id
            // couldn't tell them apart; the message says which of the two cases it is.
            const int clash = controller->FindParameter(parameter.id);
            if (clash >= 0)
                reader.Error(
                    pointer + "/name",
                    controller->_parameters[static_cast<std::size_t>(clash)].name == parameter.name
                        ? fmt::format("parameter \"{}\" is defined twice", parameter.name)
                        : fmt::format("parameter \"{}\" has the same id as \"{}\"; rename one",
                                      parameter.name,
                                      controller->_parameters[static_cast<std::size_t>(clash)].name));
            controller->_parameters.push_back(std::move(parameter));
        }

    if (const Json* states = reader.List(json, "", "states", true))
    {
        if (states->empty())
            reader.Error("/states", "expected at least one state");
        for (std::size_t i = 0; i < states->size(); ++i)
        {
            const Json& entry = (*states)[i];
            const std::string pointer = fmt::format("/states/{}", i);
            if (!entry.is_object())
            {
                reader.Expected(pointer, "an object", entry);
                continue;
            }
            AnimatorStateInfo state;
            reader.ReadString(entry, pointer, "name", state.name, true);
            if (state.name == AnyStateName)
                reader.Error(pointer + "/name",
                             fmt::format("\"{}\" is reserved for transitions", AnyStateName));
            else if (!state.name.empty() && controller->FindState(state.name) >= 0)
                reader.Error(pointer + "/name", fmt::format("state \"{}\" is defined twice", state.name));
            if (const Json* clip = reader.Member(entry, pointer, "clip", false))
            {
                // The last key time sets the state's length, and an explicit "length" read
                // afterwards overrides it. A clip ending at 0.5 gives 0.5, or 2 if "length" is 2.
                // A clip whose only keys are at time 0 holds a pose and leaves the default length
                // alone.
                const float end = ReadClip(reader, *clip, pointer + "/clip", state.clip);
                if (end > 0.0f)
                    state.length = end;
            }
            reader.ReadFloat(entry, pointer, "length", state.length);
            if (!(state.length >= 0.0f))
                reader.Error(pointer + "/length", "expected a length of 0 seconds or more");
            reader.ReadFloat(entry, pointer, "speed", state.speed);
            reader.ReadBool(entry, pointer, "loop", state.loop);
            // Only type names are stored, as the controller is shared and const; each Animator
            // keeps behaviour objects of its own. The types must be registered before loading, or
            // they are reported as unknown here.
            if (const Json* behaviours = reader.List(entry, pointer, "behaviours", false))
                for (std::size_t b = 0; b < behaviours->size(); ++b)
                {
                    const Json& name = (*behaviours)[b];
                    const std::string where = fmt::format("{}/behaviours/{}", pointer, b);
                    if (!name.is_string())
                        reader.Expected(where, "a state behaviour type name", name);
                    else if (!StateMachineBehaviourRegistry::IsRegistered(name.get<std::string>()))
                        reader.Error(where,
                                     fmt::format("unknown state behaviour \"{}\"", name.get<std::string>()));
                    else
                        state.behaviours.push_back(name.get<std::string>());
                }
            state.id = Animator::StringToHash(state.name);
            controller->_states.push_back(std::move(state));
        }
    }

    // Resolved after all states are read, so it may name any of them. Without the key, the index
    // keeps its initial value.
    std::string defaultState;
    reader.ReadString(json, "", "defaultState", defaultState, false);
    if (!defaultState.empty())
    {
        controller->_defaultState = controller->FindState(defaultState);
        if (controller->_defaultState < 0)
        {
            reader.Error("/defaultState", fmt::format("no state named \"{}\"", defaultState));
            controller->_defaultState = 0;
        }
    }

    if (const Json* transitions = reader.List(json, "", "transitions", false))
        for (std::size_t i = 0; i < transitions->size(); ++i)
        {
            const Json& entry = (*transitions)[i];
            const std::string pointer = fmt::format("/transitions/{}", i);
            if (!entry.is_object())
            {
                reader.Expected(pointer, "an object", entry);
                continue;
            }
            AnimatorTransitionInfo transition;
            std::string from, to;
            reader.ReadString(entry, pointer, "from", from, true);
            reader.ReadString(entry, pointer, "to", to, true);
            // "Any State" leaves `from` at its initial value instead of looking it up, which would
            // fail because no state may have that name.
            if (!from.empty() && from != AnyStateName)
            {
                transition.from = controller->FindState(from);
                if (transition.from < 0)
                    reader.Error(pointer + "/from", fmt::format("no state named \"{}\"", from));
            }
            if (!to.empty())
            {
                transition.to = controller->FindState(to);
                if (transition.to < 0)
                    reader.Error(pointer + "/to", fmt::format("no state named \"{}\"", to));
            }
            reader.ReadBool(entry, pointer, "hasExitTime", transition.hasExitTime);
            reader.ReadFloat(entry, pointer, "exitTime", transition.exitTime);
            reader.ReadBool(entry, pointer, "canTransitionToSelf", transition.canTransitionToSelf);
            // The exit time is checked only when it is in use; otherwise its value doesn't matter.
            if (transition.hasExitTime && !(transition.exitTime >= 0.0f))
                reader.Error(pointer + "/exitTime", "expected a normalised time of 0 or more");

            // Faulty conditions are reported and left out, which can leave the list empty. The
            // check after this loop therefore keeps quiet once anything in the document has
            // failed, so that it doesn't blame a transition for conditions that were merely
            // dropped. A transition that truly has none may then show up only after the other
            // errors are gone.
            if (const Json* conditions = reader.List(entry, pointer, "conditions", false))
                for (std::size_t c = 0; c < conditions->size(); ++c)
                {
                    const Json& item = (*conditions)[c];
                    const std::string where = fmt::format("{}/conditions/{}", pointer, c);
                    if (!item.is_object())
                    {
                        reader.Expected(where, "an object", item);
                        continue;
                    }
                    AnimatorCondition condition;
                    std::string parameter, mode;
                    reader.ReadString(item, where, "parameter", parameter, true);
                    reader.ReadString(item, where, "mode", mode, true);
                    reader.ReadFloat(item, where, "threshold", condition.threshold);
                    // The lookup goes by hash, so the name is compared afterwards: an unknown name
                    // that happens to share a parameter's hash must not be tied to that parameter.
                    condition.parameter = controller->FindParameter(Animator::StringToHash(parameter));
                    if (!parameter.empty() &&
                        (condition.parameter < 0 ||
                         controller->_parameters[static_cast<std::size_t>(condition.parameter)].name !=
                             parameter))
                    {
                        reader.Error(where + "/parameter",
                                     fmt::format("no parameter named \"{}\"", parameter));
                        continue;
                    }
                    // With an empty name the index may still be -1. Leaving here guarantees that
                    // the type lookup below has a valid index.
                    if (mode.empty() || parameter.empty())
                        continue;
                    if (!ParseConditionMode(mode, condition.mode))
                    {
                        reader.Error(
                            where + "/mode",
                            fmt::format("expected one of If, IfNot, Greater, Less, Equals, NotEqual, "
                                        "found \"{}\"",
                                        mode));
                        continue;
                    }
                    if (!ModeFitsType(
                            condition.mode,
                            controller->_parameters[static_cast<std::size_t>(condition.parameter)].type))
                    {
                        reader.Error(where + "/mode", fmt::format("\"{}\" does not apply to parameter \"{}\"",
                                                                  mode, parameter));
                        continue;
                    }
                    transition.conditions.push_back(condition);
                }
            // Without either it would fire every frame.
            if (transition.conditions.empty() && !transition.hasExitTime && !reader.Failed())
                reader.Error(pointer, "a transition needs conditions or an exit time");
            controller->_transitions.push_back(std::move(transition));
        }

    // The only way out with a controller, and the reason users of one needn't check its state and
    // parameter references again.
    if (reader.Failed())
        return nullptr;
    return controller;
}

// `path` is what gets opened; `name`, if given, replaces it in error messages and as the
// controller's name. Returns null with an error added when the file can't be opened, isn't JSON or
// fails the checks in FromJson.
std::shared_ptr<const AnimatorController>
AnimatorController::LoadFile(const std::string& path, ContentErrors& errors, std::string_view name)
{
    const std::string file = name.empty() ? path : std::string(name);
    std::ifstream stream(path);
    if (!stream)
    {
        errors.push_back({file, "", "the file cannot be opened"});
        return nullptr;
    }
    // The last argument turns exceptions off, so a syntax error yields a discarded value that is
    // reported like other content errors instead of throwing through the loader.
    Json json = Json::parse(stream, nullptr, false);
    if (json.is_discarded())
    {
        errors.push_back({file, "", "not valid JSON"});
        return nullptr;
    }
    return FromJson(json, file, errors);
}
} // namespace Engine
