/*
 * Opens the in-memory store before a test's objects exist and destroys those objects before
 * resetting it.
 */
#include "tests/support/ProgressionWorld.h"

#include "engine/storage/Storage.h"

ProgressionWorld::ProgressionWorld()
{
    Engine::Storage::OpenInMemory();
}

ProgressionWorld::~ProgressionWorld()
{
    DestroyAllObjects();
    Engine::Storage::Reset();
}

Engine::SaveStore& ProgressionWorld::Saves()
{
    return Engine::Storage::Saves();
}
