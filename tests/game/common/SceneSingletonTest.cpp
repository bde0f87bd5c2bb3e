/*
 * Checks a static Instance that a component sets when it is created. The latest creation wins, and
 * destroying that one leaves Instance reading null even if an earlier holder is still alive.
 */
#include "game/common/SceneSingleton.h"

#include "tests/support/TestWorld.h"

namespace
{
class Holder : public Helpers::SceneSingleton<Holder>
{
public:
    void OnCreate() override
    {
        // The base call registers the object, so it has to come before the comparison or Instance
        // would not yet point here.
        SceneSingleton::OnCreate();
        sawItself = Instance.Get() == this;
    }
    bool sawItself = false;
};

class SceneSingletonTest : public TestWorld
{
protected:
    // Instance is static and outlives a test's world, so it is cleared on both sides of each test.
    void SetUp() override { Holder::ResetInstance(); }
    void TearDown() override { Holder::ResetInstance(); }
};

TEST_F(SceneSingletonTest, InstanceIsSetOnCreation)
{
    auto& holder = CreateWith<Holder>("Holder");
    EXPECT_EQ(Holder::Instance.Get(), &holder);
    EXPECT_TRUE(holder.sawItself);
}

TEST_F(SceneSingletonTest, LaterInstanceReplacesEarlierWithoutCheck)
{
    auto& first = CreateWith<Holder>("First");
    auto& second = CreateWith<Holder>("Second");
    EXPECT_EQ(Holder::Instance.Get(), &second);
    EXPECT_NE(Holder::Instance.Get(), &first);
}

TEST_F(SceneSingletonTest, InstanceReadsNullAfterDestructionAndIsNotRestored)
{
    auto& first = CreateWith<Holder>("First");
    auto& second = CreateWith<Holder>("Second");
    engine.Destroy(second.GetSceneObject());
    Step();
    // Never cleared and never handed back to the earlier one.
    EXPECT_FALSE(Holder::Instance);
    EXPECT_NE(Holder::Instance.Get(), &first);
}

TEST_F(SceneSingletonTest, InactiveObjectRegistersOnFirstActivation)
{
    auto& object = CreateObject("Sleeping");
    object.SetActive(false);
    // Adding the component to an inactive object does not run OnCreate. Registration waits for the
    // SetActive(true) below.
    auto* holder = object.AddComponent<Holder>();
    EXPECT_FALSE(Holder::Instance);
    object.SetActive(true);
    EXPECT_EQ(Holder::Instance.Get(), holder);
}
} // namespace
