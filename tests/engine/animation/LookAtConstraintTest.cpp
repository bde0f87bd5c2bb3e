/*
 * Turns one constrained object toward weighted source transforms in a stepped test world and
 * checks its forward vector. Each test adds sources, calls Step so that the constraint is applied,
 * and compares the result with an expected direction. Edits to the source list take effect at once
 * and are checked without a Step.
 */
#include "engine/animation/LookAtConstraint.h"

#include "engine/scene/Transform.h"
#include "tests/support/TestWorld.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace
{
using Engine::ConstraintSource;
using Engine::LookAtConstraint;

class LookAtConstraintTest : public TestWorld
{
protected:
    Engine::Transform& Point(const char* name, glm::vec3 position)
    {
        Engine::Transform& transform = CreateObject(name).GetTransform();
        transform.SetPosition(position);
        return transform;
    }
    glm::vec3 Forward() const { return constraint.GetTransform().Forward(); }

    LookAtConstraint& constraint = CreateWith<LookAtConstraint>("Bar");
};

// Only the expected vector is normalised, so callers can pass a plain offset such as (2.5, 0,
// 7.5), while the actual direction has to be unit length already.
void ExpectDirection(glm::vec3 actual, glm::vec3 expected)
{
    const glm::vec3 e = glm::normalize(expected);
    EXPECT_NEAR(actual.x, e.x, 1e-4f);
    EXPECT_NEAR(actual.y, e.y, 1e-4f);
    EXPECT_NEAR(actual.z, e.z, 1e-4f);
}

TEST_F(LookAtConstraintTest, FacesTheWeightedCentreOfItsSources)
{
    constraint.AddSource({&Point("A", {10, 0, 0}), 1.0f});
    constraint.AddSource({&Point("B", {0, 0, 10}), 3.0f});
    Step();
    ExpectDirection(Forward(), {2.5f, 0.0f, 7.5f}); // weights 0.25 and 0.75
}

TEST_F(LookAtConstraintTest, FollowsAMovingSourceEveryFrame)
{
    Engine::Transform& camera = Point("Camera", {0, 0, 5});
    constraint.AddSource({&camera, 1.0f});
    Step();
    ExpectDirection(Forward(), {0, 0, 1});
    camera.SetPosition({-5, 0, 0});
    Step();
    ExpectDirection(Forward(), {-1, 0, 0});
}

TEST_F(LookAtConstraintTest, LeavesTheObjectAloneWithoutAUsableSource)
{
    // The lambdas capture nothing, which lets them convert to the plain function pointer in setUp.
    struct Case
    {
        const char* name;
        void (*setUp)(LookAtConstraint&, Engine::Transform& source);
    };
    const Case cases[] = {
        {"no sources", [](LookAtConstraint&, Engine::Transform&) {}},
        {"zero weight",
         [](LookAtConstraint& c, Engine::Transform& source) {
             c.AddSource({&source, 0.0f});
         }},
        {"inactive constraint",
         [](LookAtConstraint& c, Engine::Transform& source)
         {
             c.AddSource({&source, 1.0f});
             c.constraintActive = false;
         }},
        {"source on the object itself",
         [](LookAtConstraint& c, Engine::Transform&) {
             // The object and its source share one position, so there is no direction to normalise
             // and the rotation has to stay as it was.
             c.AddSource({&c.GetTransform(), 1.0f});
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LookAtConstraint& fresh = CreateWith<LookAtConstraint>(c.name);
        // The source sits on +x, so a constraint that wrongly used it would turn away from the
        // untouched +z forward expected below.
        c.setUp(fresh, Point("Source", {5, 0, 0}));
        Step();
        ExpectDirection(fresh.GetTransform().Forward(), {0, 0, 1});
    }
}

TEST_F(LookAtConstraintTest, IgnoresADestroyedSource)
{
    Engine::Transform& gone = Point("Gone", {5, 0, 0});
    constraint.AddSource({&gone, 1.0f});
    constraint.AddSource({&Point("Kept", {0, 5, 5}), 1.0f});
    engine.Destroy(gone.GetSceneObject());
    Step(2);
    // If the destroyed source still counted at its last position, the centre would be (2.5, 2.5,
    // 2.5) and x would not be 0.
    ExpectDirection(Forward(), {0, 5, 5});
}

TEST_F(LookAtConstraintTest, SourcesAreEditedByIndexAndBadIndicesWarn)
{
    Engine::Transform& a = Point("A", {5, 0, 0});
    // AddSource returns the index of the new entry, which the later calls use to address it.
    EXPECT_EQ(constraint.AddSource({&a, 1.0f}), 0);
    constraint.SetSource(0, {&a, 0.5f});
    EXPECT_FLOAT_EQ(constraint.GetSource(0).weight, 0.5f);
    constraint.RemoveSource(3);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "no source 3"));
    constraint.RemoveSource(0);
    EXPECT_EQ(constraint.SourceCount(), 0);
}
} // namespace
