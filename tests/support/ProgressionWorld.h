#pragma once

#include "engine/storage/SaveStore.h"
#include "tests/support/TestWorld.h"

// A world on a fresh in-memory progress store, so every test starts from a
// first run. The store is the process's one, as in the program, so the
// weapons and the progression save side by side.
class ProgressionWorld : public TestWorld
{
protected:
    ProgressionWorld();
    ~ProgressionWorld() override;

    Engine::SaveStore& Saves();
};
