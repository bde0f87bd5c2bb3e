/*
 * Checks how the scene manager finds objects and how it replaces one scene with another. MakeTree
 * supplies a hierarchy with an inactive branch for the searches, and each Marker adds its object's
 * name to a shared list on destruction, which shows what a load or a Destroy removed. The load
 * tests register scenes with builder functions and then ask for them by name or index. An
 * asynchronous request, or one made inside a frame, is carried out by a later Step, while
 * LoadScene called between frames finishes before it returns. Survivors live in a separate
 * persistent scene that loads leave alone.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>
#include <string>
#include <vector>

namespace
{
using ::testing::ElementsAre;

// Names itself in a shared list when destroyed.
class Marker : public Engine::Component
{
public:
    // The list is not owned and must outlive the component; with null, destruction goes
    // unrecorded.
    explicit Marker(std::vector<std::string>* destroyed = nullptr) : _destroyed(destroyed) {}
    void OnDestroy() override
    {
        // The owning object can still be reached during OnDestroy, so its name can be read here.
        if (_destroyed)
            _destroyed->push_back(GetSceneObject().GetName());
    }

private:
    std::vector<std::string>* _destroyed;
};

class Other : public Engine::Component
{
};

class SceneManagerTest : public TestWorld
{
protected:
    // Runs before the destroyed list goes away, since markers still alive would write to it during
    // the base fixture's teardown.
    ~SceneManagerTest() override { DestroyAllObjects(); }

    static std::vector<std::string> Names(const std::vector<Marker*>& markers)
    {
        std::vector<std::string> names;
        for (Marker* m : markers)
            names.push_back(m->GetSceneObject().GetName());
        return names;
    }

    // Root / A (inactive) / A1, Root / B / B1, each with a Marker.
    Engine::SceneObject& MakeTree()
    {
        auto& root = CreateObject("Root");
        auto& a = CreateObject("A", &root);
        auto& a1 = CreateObject("A1", &a);
        auto& b = CreateObject("B", &root);
        auto& b1 = CreateObject("B1", &b);
        for (auto* o : {&root, &a, &a1, &b, &b1})
            o->AddComponent<Marker>(&destroyed);
        // Deactivated after the markers are added, so those of A and A1 have already been created
        // and will report their destruction.
        a.SetActive(false);
        return root;
    }

    std::vector<std::string> destroyed;
};

TEST_F(SceneManagerTest, GetComponentsInChildrenInHierarchyOrder)
{
    auto& root = MakeTree();
    // Turning off A hides A1 with it, even though A1 itself is active. Passing true brings both
    // back, depth first.
    EXPECT_THAT(Names(root.GetComponentsInChildren<Marker>()), ElementsAre("Root", "B", "B1"));
    EXPECT_THAT(Names(root.GetComponentsInChildren<Marker>(true)), ElementsAre("Root", "A", "A1", "B", "B1"));
    // The path lookup passes through inactive objects, which is how the hidden A1 can be reached.
    auto& a1 = *root.GetTransform().Find("A/A1");
    EXPECT_TRUE(a1.GetSceneObject().GetComponentsInChildren<Marker>().empty()) << "inactive in hierarchy";
    EXPECT_EQ(a1.GetSceneObject().GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(a1.GetSceneObject().GetComponentInChildren<Marker>(true), nullptr);
    // The upward search begins at the object itself, so it returns A1's own Marker and not A's.
    // Unlike the search through children, it finds the component here without being asked for
    // inactive ones.
    EXPECT_EQ(a1.GetSceneObject().GetComponentInParent<Marker>(), a1.GetSceneObject().GetComponent<Marker>());
}

TEST_F(SceneManagerTest, FindObjectOfTypeSkipsInactiveUnlessAsked)
{
    auto& hidden = CreateObject("Hidden");
    hidden.AddComponent<Other>();
    hidden.SetActive(false);
    // The component exists, but its object is inactive, so the default search passes it over.
    EXPECT_EQ(engine.Scenes().FindObjectOfType<Other>(), nullptr);
    EXPECT_NE(engine.Scenes().FindObjectOfType<Other>(true), nullptr);
    auto& shown = CreateObject("Shown");
    Other* other = shown.AddComponent<Other>();
    EXPECT_EQ(engine.Scenes().FindObjectOfType<Other>(), other);
    EXPECT_EQ(engine.Scenes().FindObjectsOfType<Other>().size(), 1u);
    EXPECT_EQ(engine.Scenes().FindObjectsOfType<Other>(true).size(), 2u);
    EXPECT_EQ(engine.Scenes().FindObjectsOfType<Marker>().size(), 0u);
}

TEST_F(SceneManagerTest, TagsNamesAndLayers)
{
    auto& a = CreateObject("Crate");
    EXPECT_EQ(a.GetTag(), "Untagged");
    a.SetTag("Attackable");
    auto& b = CreateObject("Barrel");
    b.SetTag("Attackable");
    // With two matches the object created first is returned.
    EXPECT_EQ(engine.Scenes().FindWithTag("Attackable"), &a);
    std::vector<Engine::SceneObject*> tagged;
    engine.Scenes().FindObjectsWithTag("Attackable", tagged);
    EXPECT_THAT(tagged, ElementsAre(&a, &b));
    EXPECT_EQ(engine.Scenes().Find("Barrel"), &b);
    b.SetActive(false);
    EXPECT_EQ(engine.Scenes().Find("Barrel"), nullptr);

    a.SetLayer(7);
    // Layers end at 31, so 32 is refused and the earlier value 7 stays.
    a.SetLayer(32);
    EXPECT_EQ(a.GetLayer(), 7);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "layer 32"));
}

TEST_F(SceneManagerTest, RefToADestroyedChildReadsNullOnlyAfterTheFrame)
{
    auto& root = MakeTree();
    Engine::Ref<Engine::SceneObject> child = &root.GetTransform().Find("B/B1")->GetSceneObject();
    Engine::Ref<Marker> marker = child->GetComponent<Marker>();
    // Destroys B, the parent of the referenced object. B1 and its Marker are never named, yet they
    // go with it at the end of the frame.
    engine.Destroy(child->GetTransform().GetParent()->GetSceneObject());
    EXPECT_TRUE(child);
    EXPECT_TRUE(marker);
    Step();
    EXPECT_FALSE(child);
    EXPECT_FALSE(marker);
    EXPECT_THAT(destroyed, ElementsAre("B", "B1"));
    // Only the inactive A is left under the root.
    EXPECT_THAT(root.GetTransform().GetChildCount(), 1);
}

// Adds a build list to the base fixture. Order of registration sets the index: Startup 0, Main 1,
// Broken 2.
class SceneLoadTest : public SceneManagerTest
{
protected:
    SceneLoadTest()
    {
        UseScenes()
            .Add("Startup")
            .Add("Main",
                 [this](Engine::Engine& e)
                 {
                     // Level carries a Marker, so replacing Main shows up in the destroyed list.
                     e.CreateObject("Level").AddComponent<Marker>(&destroyed);
                     return true;
                 })
            .Add("Broken", [](Engine::Engine&) { return false; });
    }
};

TEST_F(SceneLoadTest, BuildListIsReadFromTheSource)
{
    EXPECT_EQ(engine.Scenes().SceneCountInBuild(), 3);
    EXPECT_EQ(engine.Scenes().SceneNameAt(0), "Startup");
    EXPECT_EQ(engine.Scenes().SceneNameAt(1), "Main");
    // Three scenes give valid indices 0 to 2, so 3 and -1 lie just past either end.
    EXPECT_EQ(engine.Scenes().SceneNameAt(3), "");
    EXPECT_EQ(engine.Scenes().SceneNameAt(-1), "");
}

TEST_F(SceneLoadTest, AsyncLoadCompletesOnALaterFrameAndKeepsSurvivors)
{
    auto& survivor = CreateObject("Handler");
    survivor.AddComponent<Marker>(&destroyed);
    auto& survivorChild = CreateObject("HandlerChild", &survivor);
    // Moves the object and its child into the persistent scene before the load is requested.
    survivor.SetSurvivesSceneLoad(true);
    EXPECT_TRUE(survivor.SurvivesSceneLoad());
    CreateObject("Old").AddComponent<Marker>(&destroyed);
    Engine::Ref<Engine::SceneObject> survivorRef = &survivor;
    Engine::Ref<Engine::SceneObject> childRef = &survivorChild;

    // Only files the request. The current scene stays intact until the next Step, and the returned
    // operation can still be read after it has completed.
    auto& operation = engine.Scenes().LoadSceneAsync("Main");
    EXPECT_FALSE(operation.isDone);
    EXPECT_NE(engine.Scenes().Find("Old"), nullptr);
    Step();
    EXPECT_TRUE(operation.isDone);
    EXPECT_TRUE(operation.succeeded);
    EXPECT_EQ(engine.Scenes().GetActiveSceneName(), "Main");
    EXPECT_EQ(engine.Scenes().GetActiveScene().GetBuildIndex(), 1);
    // Neither the survivor nor its child appears, because only the outgoing scene's objects are
    // destroyed.
    EXPECT_THAT(destroyed, ElementsAre("Old"));
    EXPECT_TRUE(survivorRef);
    EXPECT_TRUE(childRef);
    EXPECT_EQ(survivorChild.GetScene(), &engine.Scenes().GetPersistentScene());
    EXPECT_TRUE(survivorChild.SurvivesSceneLoad()) << "children come along with their root";
    EXPECT_NE(engine.Scenes().Find("Level"), nullptr);

    // Reloading the same scene replaces its objects.
    destroyed.clear();
    // Called between frames, so the old Level is gone and a new one built by the time this
    // returns.
    EXPECT_TRUE(engine.Scenes().LoadScene("Main"));
    EXPECT_THAT(destroyed, ElementsAre("Level"));
    // The survivor's Marker and the one on the new Level.
    EXPECT_EQ(engine.Scenes().FindObjectsOfType<Marker>().size(), 2u);
}

TEST_F(SceneLoadTest, LoadByBuildIndex)
{
    auto& operation = engine.Scenes().LoadSceneAsync(1);
    EXPECT_FALSE(operation.isDone);
    Step();
    EXPECT_TRUE(operation.succeeded);
    EXPECT_EQ(engine.Scenes().GetActiveSceneName(), "Main");
    // Startup has no builder, which still counts as a successful load.
    EXPECT_TRUE(engine.Scenes().LoadScene(0));
    EXPECT_EQ(engine.Scenes().GetActiveSceneName(), "Startup");
}

TEST_F(SceneLoadTest, OnlyRootsCanSurvive)
{
    auto& root = CreateObject("Root");
    auto& child = CreateObject("Child", &root);
    // The persistent scene takes whole trees by their root, so a child's request is refused with a
    // warning and changes nothing.
    child.SetSurvivesSceneLoad(true);
    EXPECT_FALSE(child.SurvivesSceneLoad());
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "only root objects"));

    // Moving between a survivor and the scene moves the subtree's scene too.
    auto& survivor = CreateObject("Survivor");
    survivor.SetSurvivesSceneLoad(true);
    // Root becomes part of the survivor's tree, and its own child changes scene along with it.
    root.GetTransform().SetParent(&survivor.GetTransform());
    EXPECT_TRUE(child.SurvivesSceneLoad());
    root.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(root.SurvivesSceneLoad()) << "still in the persistent scene, now as a root of it";
    // Plain belongs to the ordinary scene, so moving below it takes the subtree back out of the
    // persistent one. The load that follows therefore removes Child and leaves Survivor.
    root.GetTransform().SetParent(&CreateObject("Plain").GetTransform());
    EXPECT_FALSE(child.SurvivesSceneLoad());
    ASSERT_TRUE(engine.Scenes().LoadScene("Startup"));
    EXPECT_EQ(engine.Scenes().Find("Child"), nullptr);
    EXPECT_NE(engine.Scenes().Find("Survivor"), nullptr);
}

TEST_F(SceneLoadTest, UnknownOrBrokenScenesAreReportedAndAnUnknownOneKeepsTheCurrentScene)
{
    ASSERT_TRUE(engine.Scenes().LoadScene("Main"));
    // The misspelled name is not in the build list. The load fails without tearing anything down,
    // so Main and its Level remain.
    auto& operation = engine.Scenes().LoadSceneAsync("Mian");
    Step();
    EXPECT_TRUE(operation.isDone);
    EXPECT_FALSE(operation.succeeded);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "\"Mian\""));
    EXPECT_EQ(engine.Scenes().GetActiveSceneName(), "Main");
    EXPECT_NE(engine.Scenes().Find("Level"), nullptr) << "the player's scene is untouched";

    EXPECT_FALSE(engine.Scenes().LoadScene("Broken"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "\"Broken\""));

    // Loads Main again to have a known scene for the index checks, since nothing is asserted about
    // what the failed build left behind.
    ASSERT_TRUE(engine.Scenes().LoadScene("Main"));
    // A bad index is settled on the spot: the operation is done, and failed, before any Step.
    auto& outOfRange = engine.Scenes().LoadSceneAsync(7);
    EXPECT_TRUE(outOfRange.isDone);
    EXPECT_FALSE(outOfRange.succeeded);
    EXPECT_TRUE(
        logs.Contains(Engine::LogLevel::Error, "build index 7 is out of range (the build list has 3"));
    EXPECT_FALSE(engine.Scenes().LoadScene(-1));
    EXPECT_NE(engine.Scenes().Find("Level"), nullptr);
}

TEST_F(SceneLoadTest, LoadSceneFromInsideAFrameWaitsForTheNextFrame)
{
    struct Loader : Engine::Component
    {
        void Update() override
        {
            // Guards against a second request. Made inside a frame, the call only schedules the
            // load, because carrying it out here would destroy the component whose Update is
            // running.
            if (!asked)
                GetEngine().Scenes().LoadScene("Main");
            asked = true;
        }
        bool asked = false;
    };
    auto& loader = CreateObject("Loader");
    loader.AddComponent<Loader>();
    Engine::Ref<Engine::SceneObject> loaderRef = &loader;
    Step();
    EXPECT_TRUE(loaderRef) << "not torn down under its own Update";
    EXPECT_EQ(engine.Scenes().GetActiveSceneName(), "");
    // The scheduled load happens in this frame and takes the Loader object with the old scene.
    Step();
    EXPECT_EQ(engine.Scenes().GetActiveSceneName(), "Main");
    EXPECT_FALSE(loaderRef);
}

TEST_F(SceneLoadTest, LoadAskedByAnInputSystemCompletesOnTheNextFrame)
{
    struct Asker : Engine::EngineSystem
    {
        void Run(Engine::Engine& e) override
        {
            // The pointer doubles as the guard: once it is set, later frames do not ask again and
            // the test can follow the one request.
            if (!operation)
                operation = &e.Scenes().LoadSceneAsync("Main");
        }
        Engine::SceneLoadOperation* operation = nullptr;
    };
    // This system runs inside the frame, so a request filed from it must not be completed by that
    // same frame, only by the next one.
    auto& asker = engine.AddSystem<Asker>(Engine::FramePhase::Input);
    Step();
    ASSERT_NE(asker.operation, nullptr);
    EXPECT_FALSE(asker.operation->isDone);
    Step();
    EXPECT_TRUE(asker.operation->isDone);
    EXPECT_EQ(engine.Scenes().GetActiveSceneName(), "Main");
}

TEST_F(SceneLoadTest, SceneBuildRunsOnCreateAfterEverythingIsBuilt)
{
    struct Counter : Engine::Component
    {
        // The count is taken when OnCreate runs. It is 2 only if the builder finished first;
        // running on attachment would give 1.
        void OnCreate() override { seen = static_cast<int>(GetEngine().Scenes().ObjectCount()); }
        int seen = -1;
    };
    Counter* first = nullptr;
    UseScenes().Add("Two",
                    [&](Engine::Engine& e)
                    {
                        first = e.CreateObject("First").AddComponent<Counter>();
                        // Still -1 inside the builder: OnCreate is held back until the whole scene
                        // has been built.
                        EXPECT_EQ(first->seen, -1);
                        e.CreateObject("Second");
                        return true;
                    });
    ASSERT_TRUE(engine.Scenes().LoadScene("Two"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->seen, 2);
}
} // namespace
