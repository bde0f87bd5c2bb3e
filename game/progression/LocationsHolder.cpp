/*
 * Keeps track of which location the current level is played in and spawns its scenery. Start
 * restores the saved index, brings it into range, works out the place within the run and then
 * spawns, so the spawn depends on those earlier steps. When the level handler announces the next
 * level, the index may advance and is saved. The level number is read from the handler each time,
 * and counts as 1 without one.
 */
#include "game/progression/LocationsHolder.h"

#include "engine/content/Instantiate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/progression/LevelHandler.h"
#include "game/progression/ProgressStore.h"
#include "game/progression/SaveKeys.h"

namespace Controls
{
using StaticData::SaveKeys;

namespace
{
// The getters return references, so the empty one is static to outlive the call.
const Engine::TemplateRef<Location>& NoLocation()
{
    static const Engine::TemplateRef<Location> none;
    return none;
}

// The % operator keeps the dividend's sign: -1 % 4 is -1, which becomes 3 here, while 5 % 4 stays
// 1. The divisor must be positive.
int PositiveModulo(int value, int divisor)
{
    const int rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}
} // namespace

void LocationsHolder::Describe(Engine::TypeBuilder<LocationsHolder>& type)
{
    type.Name("LocationsHolder")
        .Field("locationStorage", &LocationsHolder::locationStorage)
        .Field("spawnLocation", &LocationsHolder::spawnLocation)
        .Field("currentLocation", &LocationsHolder::currentLocation);
}

void LocationsHolder::Start()
{
    _locationIndex = ProgressStore::Of(*this).Load(SaveKeys::LocationIndex, _locationIndex);
    if (locationStorage && locationStorage->changeStep < 1)
        Engine::Log::Error("LocationsHolder: changeStep {} of the locations storage must be at least 1; "
                           "the location changes every level",
                           locationStorage->changeStep);
    const int count = LocationCount();
    if (count > 0 && (_locationIndex < 0 || _locationIndex >= count))
    {
        // Locations were removed since the index was saved: carry on in the
        // same place of the cycle instead of spawning nothing. The save is
        // rewritten at the next change of location.
        Engine::Log::Warning("LocationsHolder: stored location {} is outside the {} locations; using {}",
                             _locationIndex, count, PositiveModulo(_locationIndex, count));
        _locationIndex = PositiveModulo(_locationIndex, count);
    }
    // Level numbers start at 1: with a step of 10, level 10 is place 9 and level 11 is place 0
    // again.
    _locationPassedIndex = (LevelNumber() - 1) % ChangeStep();
    if (spawnLocation)
        SpawnLocation();
    if (LevelHandler* handler = GetLevelHandler())
    {
        // The handler outlives this scene, so OnDestroy has to take the subscription back.
        handler->OnNextLevel.Subscribe(this, &LocationsHolder::OnNextLevel);
        _subscribed = true;
    }
}

void LocationsHolder::OnDestroy()
{
    if (!_subscribed)
        return;
    if (LevelHandler* handler = GetLevelHandler())
        handler->OnNextLevel.Unsubscribe(this, &LocationsHolder::OnNextLevel);
}

void LocationsHolder::SpawnLocation()
{
    const Engine::TemplateRef<Location>& location = GetCurrentLocation();
    if (!location)
    {
        Engine::Log::Warning("LocationsHolder: no location to spawn");
        return;
    }
    currentLocation = Engine::Instantiate(GetEngine(), location, &GetTransform());
}

const Engine::TemplateRef<Location>& LocationsHolder::GetCurrentLocation() const
{
    // A null storage counts as zero locations, so this test also guards the dereference below.
    if (_locationIndex < 0 || _locationIndex >= LocationCount())
        return NoLocation();
    return locationStorage->locations[static_cast<std::size_t>(_locationIndex)];
}

const Engine::TemplateRef<Location>& LocationsHolder::GetNextLocation() const
{
    const int count = LocationCount();
    if (count == 0)
        return NoLocation();
    const int next = _locationIndex < count - 1 ? _locationIndex + 1 : 0;
    return locationStorage->locations[static_cast<std::size_t>(next)];
}

bool LocationsHolder::PassedFirstCycle() const
{
    // With 3 locations and a step of 10, level 30 still belongs to the first cycle and level 31
    // does not.
    return ChangeStep() * LocationCount() < LevelNumber();
}

bool LocationsHolder::NoMoreLocationsToOpen() const
{
    return PassedFirstCycle() || _locationIndex == LocationCount() - 1;
}

void LocationsHolder::OnNextLevel()
{
    const int level = LevelNumber();
    const int step = ChangeStep();
    _locationPassedIndex = (level - 1) % step;
    // With a step of 10, level 11 gives place 0 and moves on; the first condition keeps level 1,
    // also place 0, from doing so.
    if (level > step - 1 && _locationPassedIndex == 0)
    {
        _locationIndex = _locationIndex < LocationCount() - 1 ? _locationIndex + 1 : 0;
        // Saved before the next scene loads, because that scene's Start reads the index back.
        ProgressStore::Of(*this).Save(SaveKeys::LocationIndex, _locationIndex);
    }
}

LevelHandler* LocationsHolder::GetLevelHandler() const
{
    return LevelHandler::Instance.Get();
}

int LocationsHolder::LevelNumber() const
{
    const LevelHandler* handler = GetLevelHandler();
    return handler ? handler->LevelTextIndex() : 1;
}

int LocationsHolder::ChangeStep() const
{
    // A step below 1 (reported in Start) leaves nothing to divide by.
    if (!locationStorage || locationStorage->changeStep < 1)
        return 1;
    return locationStorage->changeStep;
}

int LocationsHolder::LocationCount() const
{
    return locationStorage ? static_cast<int>(locationStorage->locations.size()) : 0;
}
} // namespace Controls
