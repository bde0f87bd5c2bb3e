/*
 * Chooses the save store for an engine: its own ProgressStore system if it has one, otherwise the
 * process's store.
 */
#include "game/progression/ProgressStore.h"

#include "engine/scene/Component.h"
#include "engine/storage/Storage.h"
#include "engine/storage/StorageDatabase.h"

namespace Controls
{
ProgressStore::ProgressStore() : _store(std::make_unique<Engine::SaveStore>()) {}

// A null database falls back to the same store the default constructor makes.
ProgressStore::ProgressStore(std::shared_ptr<Engine::StorageDatabase> database)
    : _store(database ? std::make_unique<Engine::SaveStore>(std::move(database))
                      : std::make_unique<Engine::SaveStore>())
{
}

Engine::SaveStore& ProgressStore::Of(const Engine::Engine& engine)
{
    if (auto* own = engine.GetSystem<ProgressStore>())
        return own->Store();
    return Engine::Storage::Saves();
}

Engine::SaveStore& ProgressStore::Of(const Engine::Component& component)
{
    return Of(component.GetEngine());
}
} // namespace Controls
