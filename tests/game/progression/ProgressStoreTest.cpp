/*
 * Checks which save store an engine or one of its components resolves to: the process-wide store,
 * unless the engine has a ProgressStore system of its own. The process store is opened in memory
 * for each test and reset afterwards.
 */
#include "game/progression/ProgressStore.h"

#include "engine/storage/Storage.h"
#include "tests/support/TestWorld.h"

namespace
{
using Controls::ProgressStore;

class ProgressStoreTest : public TestWorld
{
protected:
    ProgressStoreTest() { Engine::Storage::OpenInMemory(); }
    ~ProgressStoreTest() override { Engine::Storage::Reset(); }
};

TEST_F(ProgressStoreTest, AnEngineWithoutItsOwnStoreSavesIntoTheProcessStore)
{
    EXPECT_EQ(&ProgressStore::Of(engine), &Engine::Storage::Saves());
}

TEST_F(ProgressStoreTest, AStoreOfItsOwnKeepsAnEnginesSavesApart)
{
    auto& own = engine.AddSystem<ProgressStore>(Engine::FramePhase::Input);
    auto& component = *CreateObject("Holder").AddComponent<Engine::Component>();
    // Saving through a component and reading through the system shows that both lookups end at the
    // same store.
    ProgressStore::Of(component).Save("Keys", 2);

    EXPECT_EQ(&ProgressStore::Of(engine), &own.Store());
    EXPECT_EQ(own.Store().Load("Keys", 0), 2);
    EXPECT_FALSE(Engine::Storage::Saves().HasKey("Keys"));
}
} // namespace
