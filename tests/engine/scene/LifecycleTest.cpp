/*
 * Pins down the order in which components receive their lifecycle calls. Each Probe writes its
 * calls into a shared journal; a test changes objects, steps frames and compares the entries since
 * the last Take with an exact sequence. Within a frame all Start calls come first, then all Update
 * calls, then all LateUpdate calls, and pending destruction comes last. Creation, enabling and
 * disabling happen at once unless a creation batch holds them back. Hooks on the probes make such
 * changes from inside a running phase, where the order matters most.
 */
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <gmock/gmock.h>
#include <string>
#include <utility>
#include <vector>

namespace
{
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes "name:Call" for every lifecycle call into a shared journal, and runs
// an optional action from inside one of them.
class Probe : public Engine::Component
{
public:
    // Keeps a reference to the journal, so the journal must outlive the probe, including its
    // OnDisable and OnDestroy calls.
    Probe(std::vector<std::string>& journal, std::string name) : _journal(journal), _name(std::move(name)) {}

    // Hooks are optional, and an empty one is skipped. They can be set after the component is
    // added, but onCreate then helps only inside a creation batch, since otherwise OnCreate has
    // already run.
    std::function<void()> onUpdate;
    std::function<void()> onStart;
    std::function<void()> onCreate;
    std::function<void()> onDestroy;

    void OnCreate() override { Note("OnCreate", onCreate); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    // The entry goes in before the action runs, so whatever the action causes is journalled after
    // the call that caused it.
    void Note(const char* call, const std::function<void()>& action = {})
    {
        _journal.push_back(_name + ":" + call);
        if (action)
            action();
    }
    std::vector<std::string>& _journal;
    std::string _name;
};

class LifecycleTest : public TestWorld
{
protected:
    // The journal is a member of this class and dies before the base class does. Destroying the
    // objects here lets their last OnDisable and OnDestroy entries go into a journal that still
    // exists.
    ~LifecycleTest() override { DestroyAllObjects(); }

    Probe& AddProbe(Engine::SceneObject& object, std::string name)
    {
        return *object.AddComponent<Probe>(journal, std::move(name));
    }
    // Returns the entries and empties the journal, so each check sees only what happened since the
    // previous one. Tests also call it just to drop setup entries.
    std::vector<std::string> Take()
    {
        auto out = journal;
        journal.clear();
        return out;
    }
    std::vector<std::string> journal;
};

TEST_F(LifecycleTest, AddingToAnActiveObjectCreatesAndEnablesAtOnceThenStartsBeforeTheFirstUpdate)
{
    auto& object = CreateObject("A");
    AddProbe(object, "a");
    EXPECT_THAT(Take(), ElementsAre("a:OnCreate", "a:OnEnable"));
    // Start is not part of adding a component; it waits for the start phase of the next frame.
    Step();
    EXPECT_THAT(Take(), ElementsAre("a:Start", "a:Update", "a:LateUpdate"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("a:Update", "a:LateUpdate"));
}

TEST_F(LifecycleTest, ComponentDisabledBeforeItsFirstFrameStartsWhenFirstEnabled)
{
    auto& probe = AddProbe(CreateObject("A"), "a");
    // Disabling before the first frame leaves Start owed. The three steps below must not pay it,
    // and the first step after enabling must.
    probe.SetEnabled(false);
    Take();
    Step(3);
    EXPECT_THAT(Take(), IsEmpty());
    probe.SetEnabled(true);
    Step(2);
    EXPECT_THAT(Take(),
                ElementsAre("a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate"));
    probe.SetEnabled(false);
    probe.SetEnabled(true);
    Step();
    // Start is once only.
    EXPECT_THAT(Take(), ElementsAre("a:OnDisable", "a:OnEnable", "a:Update", "a:LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectCreatesItsComponentsAtFirstActivation)
{
    auto& parent = CreateObject("Parent");
    parent.SetActive(false);
    auto& child = CreateObject("Child", &parent);
    AddProbe(child, "c");
    Step();
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_FALSE(child.IsActiveInHierarchy());

    parent.SetActive(true);
    // No step has run: activating the parent alone creates and enables the child's component,
    // which was added while the tree was inactive.
    EXPECT_THAT(Take(), ElementsAre("c:OnCreate", "c:OnEnable"));
    // Switching off and on before the first frame repeats neither OnCreate nor, in the step below,
    // Start.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("c:OnDisable", "c:OnEnable"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("c:Start", "c:Update", "c:LateUpdate"));
}

TEST_F(LifecycleTest, OnDestroyRunsOnlyWhereOnCreateRan)
{
    // This object is inactive before its probe is added, so OnCreate never runs, and destruction
    // leaves no entries for it at all.
    auto& never = CreateObject("Never");
    never.SetActive(false);
    AddProbe(never, "never");
    auto& live = CreateObject("Live");
    AddProbe(live, "live");
    Take();
    engine.Destroy(never);
    engine.Destroy(live);
    Step();
    // Destroy was called before the step, yet the live probe still gets its whole first frame,
    // Start included. Destruction then runs OnDisable before OnDestroy.
    EXPECT_THAT(Take(), ElementsAre("live:Start", "live:Update", "live:LateUpdate", "live:OnDisable",
                                    "live:OnDestroy"));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables)
{
    auto& hidden = CreateObject("Hidden");
    hidden.SetActive(false);
    auto& object = CreateObject("Object");
    AddProbe(object, "o");
    Take();
    // A change of parent changes the effective active state at once, without a step. The object's
    // own active flag is untouched, so moving it back to the root enables it again.
    object.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_FALSE(object.IsActiveInHierarchy());
    object.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(object.IsActiveInHierarchy());
    EXPECT_THAT(Take(), ElementsAre("o:OnDisable", "o:OnEnable"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsOnTheNextFrame)
{
    auto& object = CreateObject("A");
    auto& spawner = AddProbe(object, "a");
    Step();
    Take();
    bool spawned = false;
    spawner.onUpdate = [&]
    {
        // The exchange returns the old value, so only the first Update spawns.
        if (!std::exchange(spawned, true))
            AddProbe(CreateObject("B"), "b");
    };
    Step();
    // The new component is created and enabled inside a's Update, but gets no Start, Update or
    // LateUpdate in this frame. In the next one its Start comes before a's Update, because the
    // start phase finishes before any update.
    EXPECT_THAT(Take(), ElementsAre("a:Update", "b:OnCreate", "b:OnEnable", "a:LateUpdate"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedDuringStartWaitsForTheNextStartPhase)
{
    auto& a = AddProbe(CreateObject("A"), "a");
    // Needs no guard against repeats, because Start runs once. The component it adds misses the
    // start phase already running and so sits out this frame's updates too.
    a.onStart = [&] { AddProbe(CreateObject("B"), "b"); };
    Take();
    Step();
    EXPECT_THAT(Take(), ElementsAre("a:Start", "b:OnCreate", "b:OnEnable", "a:Update", "a:LateUpdate"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyingAnotherObjectDuringUpdateIsSafeAndItGoesAtTheEndOfTheFrame)
{
    auto& killer = AddProbe(CreateObject("Killer"), "k");
    auto& victim = CreateObject("Victim");
    AddProbe(victim, "v");
    // The reference turns empty once the object is gone, which lets the test tell pending
    // destruction from finished destruction.
    Engine::Ref<Engine::SceneObject> victimRef = &victim;
    Step();
    Take();
    bool killed = false;
    killer.onUpdate = [&]
    {
        // On later frames victimRef is empty, so the hook must return before it dereferences it.
        if (std::exchange(killed, true))
            return;
        engine.Destroy(*victimRef);
        engine.Destroy(*victimRef); // twice is harmless
        EXPECT_TRUE(victimRef);
    };
    Step();
    // The victim still gets Update and LateUpdate in the frame that condemned it, and the second
    // Destroy adds no second OnDisable or OnDestroy.
    EXPECT_THAT(Take(), ElementsAre("k:Update", "v:Update", "k:LateUpdate", "v:LateUpdate", "v:OnDisable",
                                    "v:OnDestroy"));
    EXPECT_FALSE(victimRef);
    Step();
    EXPECT_THAT(Take(), ElementsAre("k:Update", "k:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyingSelfAndCreatingObjectsInOnDestroyIsSafe)
{
    auto& object = CreateObject("A");
    auto& probe = AddProbe(object, "a");
    probe.onUpdate = [&] { engine.Destroy(object); };
    // Runs while the destruction phase is under way. The heir is created and enabled on the spot,
    // is not swept up in that phase, and has its first Start and Update in the following frame.
    probe.onDestroy = [&] { AddProbe(CreateObject("Heir"), "heir"); };
    Take();
    Step();
    EXPECT_THAT(Take(), ElementsAre("a:Start", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy",
                                    "heir:OnCreate", "heir:OnEnable"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("heir:Start", "heir:Update", "heir:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildrenParentFirst)
{
    auto& root = CreateObject("Root");
    auto& child = CreateObject("Child", &root);
    auto& grandchild = CreateObject("Grandchild", &child);
    AddProbe(root, "root");
    AddProbe(child, "child");
    AddProbe(grandchild, "grandchild");
    Engine::Ref<Engine::SceneObject> grandchildRef = &grandchild;
    Step();
    Take();
    engine.Destroy(root);
    // Destroy marks the whole subtree at once, though nothing is freed until the frame ends.
    EXPECT_TRUE(grandchild.IsDestroyPending());
    EXPECT_TRUE(grandchildRef) << "still there until the end of the frame";
    Step();
    // Destruction makes two passes over the doomed tree, each parent first: every OnDisable has
    // run before the first OnDestroy.
    EXPECT_THAT(Take(), ElementsAre("root:Update", "child:Update", "grandchild:Update", "root:LateUpdate",
                                    "child:LateUpdate", "grandchild:LateUpdate", "root:OnDisable",
                                    "child:OnDisable", "grandchild:OnDisable", "root:OnDestroy",
                                    "child:OnDestroy", "grandchild:OnDestroy"));
    EXPECT_FALSE(grandchildRef);
    EXPECT_EQ(engine.Scenes().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, ChildMovedOutOfADyingParentSurvives)
{
    auto& parent = CreateObject("Parent");
    auto& child = CreateObject("Child", &parent);
    Engine::Ref<Engine::SceneObject> childRef = &child;
    engine.Destroy(parent);
    // The pending mark came from the parent, so leaving the parent before the end of the frame
    // lifts it and the child is kept.
    child.GetTransform().SetParent(nullptr);
    EXPECT_FALSE(child.IsDestroyPending());
    Step();
    EXPECT_TRUE(childRef);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject)
{
    auto& object = CreateObject("A");
    auto& first = AddProbe(object, "first");
    AddProbe(object, "second");
    Engine::Ref<Probe> firstRef = &first;
    Take();
    engine.Destroy(first);
    // A transform cannot be destroyed apart from its object: the request is refused with an error
    // in the log, and the object lives on.
    engine.Destroy(object.GetTransform());
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "Transform"));
    Step();
    EXPECT_FALSE(firstRef);
    // The two left are the Transform and the second probe.
    EXPECT_EQ(object.GetComponents().size(), 2u);
    EXPECT_THAT(Take(),
                ElementsAre("first:Start", "second:Start", "first:Update", "second:Update",
                            "first:LateUpdate", "second:LateUpdate", "first:OnDisable", "first:OnDestroy"));
}

TEST_F(LifecycleTest, CreationBatchHoldsOnCreateUntilTheTreeIsComplete)
{
    // Stays at -1 if the hook never runs, which tells that case from a root seen without children.
    int childrenSeen = -1;
    {
        // Holds back OnCreate and OnEnable for what is made in this scope, and runs them when the
        // scope closes.
        Engine::SceneManager::CreationBatch batch(engine.Scenes());
        auto& root = CreateObject("Root");
        auto& probe = AddProbe(root, "root");
        // The root exists before its child does, so it can count one child only because its
        // OnCreate waits for the batch to close.
        probe.onCreate = [&] { childrenSeen = root.GetTransform().GetChildCount(); };
        AddProbe(CreateObject("Child", &root), "child");
        EXPECT_THAT(journal, IsEmpty());
    }
    EXPECT_EQ(childrenSeen, 1);
    // Each object gets OnCreate and OnEnable as a pair before the next one's turn, in creation
    // order.
    EXPECT_THAT(Take(), ElementsAre("root:OnCreate", "root:OnEnable", "child:OnCreate", "child:OnEnable"));
}

TEST_F(LifecycleTest, OnCreateThatInstantiatesGetsItsOwnBatchFinishedAtOnce)
{
    Engine::SceneManager& scenes = engine.Scenes();
    {
        Engine::SceneManager::CreationBatch outer(scenes);
        auto& spawner = AddProbe(CreateObject("Spawner"), "spawner");
        spawner.onCreate = [&]
        {
            {
                // Opens while the outer batch is already finishing, from inside the spawner's
                // OnCreate. It completes its own objects when its scope closes, so code after it
                // can use them fully created.
                Engine::SceneManager::CreationBatch inner(scenes);
                AddProbe(CreateObject("Spawned"), "spawned");
                // The single entry is spawner:OnCreate; the spawned probe is still held back.
                EXPECT_EQ(journal.size(), 1u);
            }
            journal.push_back("instantiated");
        };
        AddProbe(CreateObject("Sibling"), "sibling");
    }
    // The spawner's OnEnable has to wait until its OnCreate returns, and so follows everything the
    // inner batch did. The sibling still belongs to the outer batch and comes last.
    EXPECT_THAT(Take(),
                ElementsAre("spawner:OnCreate", "spawned:OnCreate", "spawned:OnEnable", "instantiated",
                            "spawner:OnEnable", "sibling:OnCreate", "sibling:OnEnable"));
}

TEST_F(LifecycleTest, DeactivatingStopsUpdatesOfTheSubtree)
{
    auto& parent = CreateObject("Parent");
    AddProbe(CreateObject("Child", &parent), "c");
    Step();
    Take();
    parent.SetActive(false);
    Step();
    EXPECT_THAT(Take(), ElementsAre("c:OnDisable"));
    parent.SetActive(true);
    Step();
    // Start is not repeated when the subtree comes back.
    EXPECT_THAT(Take(), ElementsAre("c:OnEnable", "c:Update", "c:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyAllFromInsideAFrameWaitsForTheFrameEnd)
{
    auto& a = AddProbe(CreateObject("A"), "a");
    AddProbe(CreateObject("B"), "b");
    Step();
    Take();
    // Only marks the objects when called during a frame: b, which comes after a, still has its
    // Update and both still have LateUpdate.
    a.onUpdate = [&] { engine.Scenes().DestroyAll(); };
    Step();
    EXPECT_THAT(Take(), ElementsAre("a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "a:OnDisable",
                                    "b:OnDisable", "a:OnDestroy", "b:OnDestroy"));
    EXPECT_EQ(engine.Scenes().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, PhasesRunFromInsideAComponentCallAreRefused)
{
    auto& a = AddProbe(CreateObject("A"), "a");
    auto& victim = CreateObject("Victim");
    Engine::Ref<Engine::SceneObject> victimRef = &victim;
    Step();
    Take();
    // Both phase calls are refused, with one error logged for each. A nested RunUpdate that went
    // ahead would call this same hook again without end. The Destroy still counts, and the victim
    // goes at the end of the frame. The hook has no guard against an empty victimRef, so only one
    // step may run with it.
    a.onUpdate = [&]
    {
        engine.Destroy(*victimRef);
        engine.Scenes().RunDestruction();
        engine.Scenes().RunUpdate();
        EXPECT_TRUE(victimRef) << "not freed under the running update";
    };
    Step();
    EXPECT_THAT(Take(), ElementsAre("a:Update", "a:LateUpdate"));
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 2u);
}

// Counts the phases its type overrides; the others keep the engine's default.
class UpdateOnly : public Engine::Component
{
public:
    void Update() override { ++updates; }
    int updates = 0;
};
class LateOnly : public Engine::Component
{
public:
    void LateUpdate() override { ++lateUpdates; }
    int lateUpdates = 0;
};
// Overrides no phase, so it appears in neither update list even while enabled.
class Idle : public Engine::Component
{
};

TEST_F(LifecycleTest, EachUpdatePhaseCallsOnlyComponentsWithThatMethodOfTheirOwn)
{
    auto& object = CreateObject("A");
    auto* idle = object.AddComponent<Idle>();
    auto* update = object.AddComponent<UpdateOnly>();
    auto* late = object.AddComponent<LateOnly>();
    auto& probe = AddProbe(object, "p");
    Step(3);
    EXPECT_EQ(update->updates, 3);
    EXPECT_EQ(late->lateUpdates, 3);
    EXPECT_EQ(engine.Scenes().UpdateListSize(), 2u);     // UpdateOnly, Probe
    EXPECT_EQ(engine.Scenes().LateUpdateListSize(), 2u); // LateOnly, Probe

    // Switched off and on again, the idle one stays out; the others return
    // behind the ones that stayed live.
    idle->SetEnabled(false);
    // Leaving the list and coming back moves this component behind the probe, although it was
    // added first.
    update->SetEnabled(false);
    Step();
    idle->SetEnabled(true);
    update->SetEnabled(true);
    Take();
    // Records the count as the probe sees it during its own Update. It reads 3 and then 4, one
    // short of the frame's final count each time, because UpdateOnly now runs after the probe.
    probe.onUpdate = [&] { journal.push_back("updates " + std::to_string(update->updates)); };
    Step(2);
    // Three frames, none while disabled, then two more make 5. LateOnly stayed enabled throughout:
    // 3 + 1 + 2 = 6.
    EXPECT_EQ(update->updates, 5);
    EXPECT_EQ(late->lateUpdates, 6);
    EXPECT_EQ(engine.Scenes().UpdateListSize(), 2u);
    EXPECT_EQ(engine.Scenes().LateUpdateListSize(), 2u);
    EXPECT_THAT(Take(), ElementsAre("p:Update", "updates 3", "p:LateUpdate", "p:Update", "updates 4",
                                    "p:LateUpdate"));
}

TEST_F(LifecycleTest, EngineShutdownDestroysEverythingOnce)
{
    std::vector<std::string> shutdownJournal;
    // A baseline rather than zero, since objects outside the local engine may be alive too.
    const std::size_t liveBefore = Engine::Object::LiveCount();
    {
        // Leaving this scope shuts the engine down. The journal is declared outside it because the
        // probes write to it during that shutdown.
        Engine::Engine local;
        auto& survivor = local.CreateObject("Survivor");
        survivor.AddComponent<Probe>(shutdownJournal, "s");
        // Surviving a scene load does not exempt an object from engine shutdown.
        survivor.SetSurvivesSceneLoad(true);
        local.CreateObject("Plain").AddComponent<Probe>(shutdownJournal, "p");
        shutdownJournal.clear();
    }
    // No frame ever ran, so there is no Start. Shutdown disables everything first and then
    // destroys it, in creation order and once each.
    EXPECT_THAT(shutdownJournal, ElementsAre("s:OnDisable", "p:OnDisable", "s:OnDestroy", "p:OnDestroy"));
    EXPECT_EQ(Engine::Object::LiveCount(), liveBefore);
}
} // namespace
