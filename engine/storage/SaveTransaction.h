#pragma once

namespace Engine
{
class SaveStore;

// Makes every Save on one store, from construction to destruction, one commit
// of its database: values that only make sense together (a level advance, a
// reward and the money it pays) survive a kill all together or not at all.
// The values are in the store's memory as soon as each Save returns; only the
// disk waits for the end. Transactions made while one is open on the same
// database join the outermost, so a helper may open one of its own.
class SaveTransaction
{
public:
    explicit SaveTransaction(SaveStore& store);
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

private:
    SaveStore& _store;
};
} // namespace Engine
