#pragma once

#include "engine/content/FieldCodec.h"
#include "engine/core/Ref.h"
#include "game/common/SceneSingleton.h"
#include "game/progression/Location.h"
#include "game/progression/LocationsStorage.h"

#include <memory>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Controls
{
class LevelHandler;

// Puts the current location's scenery into the main scene and moves on to the
// next location every changeStep levels, wrapping after the last one.
class LocationsHolder : public Helpers::SceneSingleton<LocationsHolder>
{
public:
    static void Describe(Engine::TypeBuilder<LocationsHolder>& type);

    std::shared_ptr<const SO::LocationsStorage> locationStorage;
    bool spawnLocation = true;
    Engine::Ref<Location> currentLocation;

    // 0-based place of the current level within its location's run.
    int LocationPassedIndex() const { return _locationPassedIndex; }
    int LocationIndex() const { return _locationIndex; }

    void Start() override;
    void OnDestroy() override;

    void SpawnLocation();
    // Empty references when the storage lists no location.
    const Engine::TemplateRef<Location>& GetCurrentLocation() const;
    const Engine::TemplateRef<Location>& GetNextLocation() const;
    bool NoMoreLocationsToOpen() const;
    // Levels per location.
    int ChangeStep() const;

private:
    LevelHandler* GetLevelHandler() const;
    int LevelNumber() const;
    int LocationCount() const;
    bool PassedFirstCycle() const;
    void OnNextLevel();

    int _locationIndex = 0;
    int _locationPassedIndex = 0;
    bool _subscribed = false;
};
} // namespace Controls
