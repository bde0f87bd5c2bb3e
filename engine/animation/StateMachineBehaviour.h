#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{
class Animator;
struct AnimatorStateInfo;

// Game code placed on a state of an animator controller. Each animator gets
// its own instances, made by type name from StateMachineBehaviourRegistry
// when its controller is set, and tells them as its states are entered,
// played and left.
class StateMachineBehaviour
{
public:
    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    // Each update while the state plays. The normalised time is not wrapped:
    // 1 is the end of the clip, above 1 a non-looping clip has finished and a
    // looping one has gone round (the whole part counts the loops).
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                               float /*normalisedTime*/)
    {
    }
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}

    // The type name it was created under ("ShowState").
    std::string_view TypeName() const { return _typeName; }

private:
    friend class Animator;
    std::string_view _typeName;
};

// Type name -> creator of state behaviours. Filled once at start-up, before
// content loads, so a controller naming an unknown behaviour is rejected.
class StateMachineBehaviourRegistry
{
public:
    using Creator = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    template <typename T> static void Register(std::string_view typeName)
    {
        Register(typeName, [] { return std::unique_ptr<StateMachineBehaviour>(new T()); });
    }
    // A second registration under the same name replaces the first.
    static void Register(std::string_view typeName, Creator creator);
    static bool IsRegistered(std::string_view typeName);
    // nullptr for an unknown name.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view typeName);
    // The stored name, which outlives every behaviour made from it.
    static std::string_view StoredName(std::string_view typeName);
};
} // namespace Engine
