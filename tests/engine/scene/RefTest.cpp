/*
 * Checks that a Ref follows the lifetime of its target: it reads null once the target is freed,
 * stays null afterwards, and compares by what it currently reads.
 */
#include "engine/core/Ref.h"

#include "engine/scene/SceneObject.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace
{
class Part : public Engine::Component
{
};

using RefTest = TestWorld;

TEST_F(RefTest, ReadsNullOnceItsTargetIsFreedAndNeverRevives)
{
    auto& object = CreateObject("A");
    Engine::Ref<Part> part = object.AddComponent<Part>();
    // Converting to the base type keeps tracking the same object, so both references must turn
    // null together.
    Engine::Ref<Engine::Component> asBase = part;
    EXPECT_EQ(asBase.Get(), part.Get());
    engine.Destroy(object);
    Step();
    EXPECT_FALSE(part);
    EXPECT_FALSE(asBase);

    // The freed slot goes to a new object; the old reference must not see it.
    auto& reuser = CreateObject("B");
    Engine::Ref<Part> fresh = reuser.AddComponent<Part>();
    EXPECT_FALSE(part);
    EXPECT_TRUE(fresh);
}

TEST_F(RefTest, EqualityFollowsWhatTheReferencesRead)
{
    auto& a = CreateObject("A");
    auto& b = CreateObject("B");
    Engine::Ref<Engine::SceneObject> toA = &a;
    Engine::Ref<Engine::SceneObject> alsoA = &a;
    Engine::Ref<Engine::SceneObject> toB = &b;
    Engine::Ref<Engine::SceneObject> none;
    EXPECT_TRUE(toA == alsoA);
    EXPECT_FALSE(toA == toB);
    EXPECT_FALSE(toA == none);
    engine.Destroy(a);
    engine.Destroy(b);
    // Destroy only marks; this frame frees both targets. From then on toA and toB both read null
    // and so compare equal.
    Step();
    EXPECT_TRUE(toA == none) << "a destroyed target reads as null";
    EXPECT_TRUE(toA == toB);
    EXPECT_TRUE(toA == nullptr);
}
} // namespace
