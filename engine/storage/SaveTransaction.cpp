/*
 * Ties a database transaction to an object's lifetime.
 */
#include "engine/storage/SaveTransaction.h"

#include "engine/storage/SaveStore.h"

namespace Engine
{
SaveTransaction::SaveTransaction(SaveStore& store) : _store(store)
{
    _store.Database().BeginTransaction();
}

SaveTransaction::~SaveTransaction()
{
    // A failed commit is only logged; the result is dropped.
    _store.Database().EndTransaction();
}
} // namespace Engine
