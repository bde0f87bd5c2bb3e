/*
 * Keeps a list of weighted sources and rotates the object towards their weighted mean position.
 * Creation enlists the constraint with the AnimatorSystem, which then calls Apply. The
 * index-taking methods all pass through ValidIndex, so a bad index costs a warning and leaves the
 * list unchanged.
 */
#include "engine/animation/LookAtConstraint.h"

#include "engine/animation/AnimatorSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace Engine
{
void ConstraintSource::Describe(TypeBuilder<ConstraintSource>& type)
{
    type.Name("ConstraintSource")
        .Field("sourceTransform", &ConstraintSource::sourceTransform)
        .Field("weight", &ConstraintSource::weight);
}

void LookAtConstraint::Describe(TypeBuilder<LookAtConstraint>& type)
{
    type.Name("LookAtConstraint")
        .Field("constraintActive", &LookAtConstraint::constraintActive)
        .Field("weight", &LookAtConstraint::weight)
        .Field("roll", &LookAtConstraint::roll)
        .Field("worldUp", &LookAtConstraint::worldUp)
        .Field("sources", &LookAtConstraint::_sources);
}

void LookAtConstraint::OnCreate()
{
    AnimatorSystem::Of(GetEngine()).Add(*this);
}

int LookAtConstraint::AddSource(const ConstraintSource& source)
{
    _sources.push_back(source);
    return static_cast<int>(_sources.size()) - 1;
}

// The operation name only serves the warning. On false, GetSource returns a default source, with
// weight 1 and no transform set.
bool LookAtConstraint::ValidIndex(int index, const char* operation) const
{
    if (index >= 0 && index < SourceCount())
        return true;
    Log::Warning("LookAtConstraint on '{}': {}: no source {} (it has {})", GetSceneObject().GetName(),
                 operation, index, SourceCount());
    return false;
}

void LookAtConstraint::RemoveSource(int index)
{
    if (ValidIndex(index, "RemoveSource"))
        _sources.erase(_sources.begin() + index);
}

void LookAtConstraint::SetSource(int index, const ConstraintSource& source)
{
    if (ValidIndex(index, "SetSource"))
        _sources[static_cast<std::size_t>(index)] = source;
}

ConstraintSource LookAtConstraint::GetSource(int index) const
{
    if (!ValidIndex(index, "GetSource"))
        return {};
    return _sources[static_cast<std::size_t>(index)];
}

void LookAtConstraint::Apply()
{
    // Written as a negated comparison so that a NaN weight also returns here.
    if (!constraintActive || !(weight > 0.0f))
        return;
    glm::vec3 sum{0.0f};
    float total = 0.0f;
    for (const ConstraintSource& source : _sources)
    {
        const Transform* transform = source.sourceTransform.Get();
        // A skipped source adds to neither sum nor total, so the others share the full weight.
        // Sources at x = 0 and x = 4 with weights 1 and 3 give 12 / 4 = 3.
        if (!transform || !(source.weight > 0.0f))
            continue;
        sum += transform->GetPosition() * source.weight;
        total += source.weight;
    }
    // Also covers an empty source list, and keeps the division below from dividing by zero.
    if (total <= 0.0f)
        return;
    Transform& self = GetTransform();
    const glm::vec3 target = sum / total;
    const glm::vec3 direction = target - self.GetPosition();
    // The length is squared, so the cut-off is a distance of one millionth of a unit.
    if (glm::dot(direction, direction) < 1e-12f)
        return; // standing on the target: no direction to face

    // Must be read before LookAt, which overwrites the rotation that the blend starts from.
    const glm::quat before = self.GetRotation();
    self.LookAt(target, worldUp);
    glm::quat aimed = self.GetRotation();
    // Multiplying on the right rolls about the object's own z axis, so the look direction stays
    // put.
    if (roll != 0.0f)
        aimed = aimed * glm::angleAxis(glm::radians(roll), glm::vec3{0.0f, 0.0f, 1.0f});
    // A weight of 1 or more takes the full aim, so slerp is never asked to go beyond it.
    if (weight < 1.0f)
        aimed = glm::slerp(before, aimed, weight);
    self.SetRotation(aimed);
}
} // namespace Engine
