#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Engine
{
class Transform;
template <typename T> struct TypeBuilder;

struct ConstraintSource
{
    Ref<Transform> sourceTransform;
    float weight = 1.0f;

    static void Describe(TypeBuilder<ConstraintSource>& type);
};

// Turns its object's forward (+z) towards the weighted centre of its sources
// every frame, in the Animation phase. Weights are normalised over the
// sources that still exist; with no source of positive weight the object is
// left as it is. `weight` blends between the object's own rotation (0) and
// the full look-at (1).
class LookAtConstraint : public Component
{
public:
    bool constraintActive = true;
    float weight = 1.0f;
    float roll = 0.0f; // degrees about the look direction
    glm::vec3 worldUp{0.0f, 1.0f, 0.0f};

    // Content fields: the four above and "sources".
    static void Describe(TypeBuilder<LookAtConstraint>& type);

    // Returns the index of the new source.
    int AddSource(const ConstraintSource& source);
    void RemoveSource(int index);
    void SetSource(int index, const ConstraintSource& source);
    ConstraintSource GetSource(int index) const;
    int SourceCount() const { return static_cast<int>(_sources.size()); }
    void SetSources(const std::vector<ConstraintSource>& sources) { _sources = sources; }

    // Applies the constraint now; the AnimatorSystem calls it every frame.
    void Apply();

    void OnCreate() override;

private:
    bool ValidIndex(int index, const char* operation) const;

    std::vector<ConstraintSource> _sources;
};
} // namespace Engine
