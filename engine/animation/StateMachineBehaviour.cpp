/*
 * Keeps one process-wide map from type name to creator function, which Register fills and the
 * other methods search. Nothing here erases an entry.
 */
#include "engine/animation/StateMachineBehaviour.h"

#include <map>

namespace Engine
{
namespace
{
// std::map keeps its keys in place, so TypeName views stay valid.
std::map<std::string, StateMachineBehaviourRegistry::Creator, std::less<>>& Creators()
{
    static std::map<std::string, StateMachineBehaviourRegistry::Creator, std::less<>> creators;
    return creators;
}
} // namespace

// Registering a name again swaps the creator but keeps the existing key, so views from StoredName
// survive it.
void StateMachineBehaviourRegistry::Register(std::string_view typeName, Creator creator)
{
    Creators()[std::string(typeName)] = std::move(creator);
}

bool StateMachineBehaviourRegistry::IsRegistered(std::string_view typeName)
{
    return Creators().find(typeName) != Creators().end();
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourRegistry::Create(std::string_view typeName)
{
    auto it = Creators().find(typeName);
    // An empty creator also yields null, since calling an empty std::function throws. IsRegistered
    // still reports such a name as known.
    if (it == Creators().end() || !it->second)
        return nullptr;
    return it->second();
}

std::string_view StateMachineBehaviourRegistry::StoredName(std::string_view typeName)
{
    auto it = Creators().find(typeName);
    return it == Creators().end() ? std::string_view{} : std::string_view(it->first);
}
} // namespace Engine
