/*
 * Exercises a pool that keeps a first-in, first-out queue of component pointers per key, and that
 * makes new instances without pooling them. The queue tests put pellets in with
 * ReturnInstanceToPool and compare the pointers that GetIntanceFromPool gives back. The creation
 * tests use two pools: one with a handwritten copy step, which isolates the pool's own work, and
 * one that relies on the engine's copy and on content templates.
 */
#include "game/common/PoolSystem.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "tests/support/TestWorld.h"

#include <glm/gtc/quaternion.hpp>

namespace
{
// The serial is the payload that shows whether a copy carried its field values over.
class Pellet : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<Pellet>& type)
    {
        // The type name and the field name are the strings used by the JSON template further down,
        // so a change here must be made there too.
        type.Name("PoolTestPellet").Field("serial", &Pellet::serial);
    }
    int serial = 0;
};

// Copies through the engine, as the game's pools do.
class EnginePelletPool : public Helpers::PoolSystem<Pellet>
{
};

// Copies by hand, so the pool is tested apart from the content module.
class PelletPool : public Helpers::PoolSystem<Pellet>
{
public:
    int copies = 0;

protected:
    // Sets neither pose nor parent, so the world pose that the test of CreateInstance expects has
    // to be applied by the pool after this call. The serial is a running count, not the source's
    // serial.
    Pellet* InstantiateCopy(const Pellet& source) override
    {
        auto& object = GetEngine().CreateObject(source.GetSceneObject().GetName() + " copy");
        auto* pellet = object.AddComponent<Pellet>();
        pellet->serial = ++copies;
        return pellet;
    }
};

class PoolSystemTest : public TestWorld
{
protected:
    Pellet& MakePellet(int serial)
    {
        auto& pellet = CreateWith<Pellet>("Pellet");
        pellet.serial = serial;
        return pellet;
    }

    // Built with the fixture, so each test starts with an empty pool.
    PelletPool& pool = CreateWith<PelletPool>("Pool");
};

TEST_F(PoolSystemTest, GivesBackInstancesFirstInFirstOutPerKey)
{
    Pellet& a = MakePellet(1);
    Pellet& b = MakePellet(2);
    Pellet& c = MakePellet(3);
    // The keys are interleaved on purpose: \"blue\" sits between the two \"red\" returns and must
    // not disturb their order.
    pool.ReturnInstanceToPool("red", &a);
    pool.ReturnInstanceToPool("blue", &b);
    pool.ReturnInstanceToPool("red", &c);

    EXPECT_EQ(pool.GetIntanceFromPool("red"), &a);
    EXPECT_EQ(pool.GetIntanceFromPool("blue"), &b);
    EXPECT_EQ(pool.GetIntanceFromPool("red"), &c);
    EXPECT_EQ(pool.GetIntanceFromPool("red"), nullptr);   // emptied
    EXPECT_EQ(pool.GetIntanceFromPool("green"), nullptr); // never used
}

TEST_F(PoolSystemTest, KeepsOrderAcrossGrowthAndWrapAround)
{
    std::vector<Pellet*> pellets;
    for (int i = 0; i < 30; ++i)
        pellets.push_back(&MakePellet(i));
    // Half in, a few out, the rest in: the ring wraps and then grows.
    for (int i = 0; i < 6; ++i)
        pool.ReturnInstanceToPool("k", pellets[static_cast<std::size_t>(i)]);
    // Six in and four out leaves pellets 4 and 5 at the front, so the 24 that follow queue up
    // behind them and 26 remain to be drawn.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(pool.GetIntanceFromPool("k"), pellets[static_cast<std::size_t>(i)]);
    for (int i = 6; i < 30; ++i)
        pool.ReturnInstanceToPool("k", pellets[static_cast<std::size_t>(i)]);
    for (int i = 4; i < 30; ++i)
        ASSERT_EQ(pool.GetIntanceFromPool("k"), pellets[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(pool.PooledCount("k"), 0u);
}

TEST_F(PoolSystemTest, NeitherActivatesDeactivatesNorChecksDuplicates)
{
    Pellet& a = MakePellet(1);
    pool.ReturnInstanceToPool("k", &a);
    // The same pointer is queued twice and is handed out twice below, so avoiding a double return
    // is up to the caller.
    pool.ReturnInstanceToPool("k", &a);
    EXPECT_TRUE(a.GetSceneObject().IsActiveSelf());
    // Switched off while it is pooled, the object must still be off when it comes out. A caller
    // that wants it active has to activate it.
    a.GetSceneObject().SetActive(false);
    EXPECT_EQ(pool.GetIntanceFromPool("k"), &a);
    EXPECT_FALSE(a.GetSceneObject().IsActiveSelf());
    EXPECT_EQ(pool.GetIntanceFromPool("k"), &a);
}

TEST_F(PoolSystemTest, InstanceDestroyedWhilePooledIsSkipped)
{
    Pellet& doomed = MakePellet(1);
    Pellet& kept = MakePellet(2);
    pool.ReturnInstanceToPool("k", &doomed);
    pool.ReturnInstanceToPool("k", &kept);
    // The destroyed pellet is at the front of the queue. The first draw must pass over it to the
    // kept one, and the second must give null instead of a dead pointer.
    engine.Destroy(doomed.GetSceneObject());
    Step();

    EXPECT_EQ(pool.GetIntanceFromPool("k"), &kept);
    EXPECT_EQ(pool.GetIntanceFromPool("k"), nullptr);
}

TEST_F(PoolSystemTest, ReturningNothingIsReported)
{
    pool.ReturnInstanceToPool("k", nullptr);
    // A null return must not take a place in the queue, or a later draw could not tell it from an
    // empty pool.
    EXPECT_EQ(pool.PooledCount("k"), 0u);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "nothing to return"));
}

TEST_F(PoolSystemTest, CreateInstanceCopiesAtRootWithTemplatesWorldPoseAndDoesNotPool)
{
    auto& holder = CreateObject("Holder");
    holder.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    // A quarter turn about y takes the local offset (0, 0, 2) to (2, 0, 0), so the template stands
    // at (12, 0, 0) in the world. A copy that kept the local position would land at (0, 0, 2) and
    // fail.
    holder.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto& source = CreateWith<Pellet>("Template", &holder);
    source.GetTransform().SetLocalPosition({0.0f, 0.0f, 2.0f});

    Pellet* copy = pool.CreateInstance(source);

    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().GetParent(), nullptr);
    const glm::vec3 position = copy->GetTransform().GetPosition();
    const glm::vec3 expected = source.GetTransform().GetPosition();
    EXPECT_NEAR(position.x, expected.x, 1e-4f);
    EXPECT_NEAR(position.z, expected.z, 1e-4f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(glm::abs(glm::dot(copy->GetTransform().GetRotation(), source.GetTransform().GetRotation())),
                1.0f, 1e-5f);
    EXPECT_EQ(pool.PooledCount("Template"), 0u);
}
TEST_F(PoolSystemTest, EngineCopyCarriesFieldsAndChildrenAndNotTheParent)
{
    Engine::TypeRegistry::Global().Register<Pellet>();
    // This local pool hides the fixture's pool of the same name, so the copy goes through the
    // engine and not through the handwritten override.
    auto& pool = CreateWith<EnginePelletPool>("EnginePool");
    auto& holder = CreateObject("Holder");
    holder.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    auto& source = CreateWith<Pellet>("Template", &holder);
    source.serial = 42;
    CreateObject("Trail", &source.GetSceneObject());

    Pellet* copy = pool.CreateInstance(source);

    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &source);
    EXPECT_EQ(copy->serial, 42);
    EXPECT_EQ(copy->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(copy->GetTransform().GetChildCount(), 1);
    // The height of 3 comes from the holder alone. With no parent, the copy has to hold it as its
    // own position.
    EXPECT_NEAR(copy->GetTransform().GetPosition().y, 3.0f, 1e-5f);
}
TEST_F(PoolSystemTest, CreatesFromAContentTemplateWhereTheTemplatePlacesIt)
{
    Engine::TypeRegistry::Global().Register<Pellet>();
    Engine::ContentDatabase content(LONGSHOT_CONTENT_DIR);
    Engine::TemplateRef<Pellet> shell{content.ParseTemplate(
        R"({"name": "Shell", "transform": {"position": [1, 2, 3]},
            "components": [{"type": "PoolTestPellet", "fields": {"serial": 7}}]})",
        "templates/test/Shell.json")};
    ASSERT_TRUE(shell);
    auto& enginePool = CreateWith<EnginePelletPool>("EnginePool");

    Pellet* made = enginePool.CreateInstance(shell);

    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->serial, 7);
    EXPECT_EQ(made->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(made->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(enginePool.PooledCount("Shell"), 0u);

    // An empty reference gives null and an error in the log, so callers have to check the result.
    EXPECT_EQ(enginePool.CreateInstance(Engine::TemplateRef<Pellet>{}), nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "no template"));
}
} // namespace
