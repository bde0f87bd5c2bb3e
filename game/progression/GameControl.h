#pragma once

#include "engine/content/FieldCodec.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/WorldEffects.h"
#include "game/common/SceneSingleton.h"
#include "game/progression/ChestRoom.h"
#include "game/progression/GameState.h"
#include "game/progression/LevelSetup.h"
#include "game/progression/LevelsData.h"
#include "game/progression/LoseCause.h"
#include "game/weapons/WeaponCategory.h"

#include <glm/vec3.hpp>
#include <memory>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Weapons
{
class WeaponConfig;
}

namespace Controls
{
class LevelHandler;

// The hub of one level: spawns the level template, starts play on the first
// touch, decides the win or the loss, runs the closing slow motion, walks the
// screens between levels and asks the level handler for the next one. It also
// holds the sound, music and haptics switches and the collected keys.
class GameControl : public Helpers::SceneSingleton<GameControl>
{
public:
    static void Describe(Engine::TypeBuilder<GameControl>& type);

    Engine::Event<> OnGameStart;
    // The count after collecting and where the key was dropped.
    Engine::Event<int, glm::vec3> OnKeyCollect;
    Engine::Event<> OnWin;
    Engine::Event<> OnLose;

    // Time scale at the start of the closing slow motion.
    float finalSlowMoStrength = 0.1f;
    // The upgrades screen follows the levels whose number is a multiple of this.
    int showUpgradeMenuEvery = 5;
    // Percentage points of the weapon-reward bar a win adds.
    float winRewardStep = 15.0f;
    std::shared_ptr<const SO::LevelsData> levelsData;
    Engine::Ref<LevelSetup> currentLevel;
    Engine::Ref<Player::PlayerBase> player;
    Engine::Ref<Gameplay::WorldEffects> worldEffects;
    Engine::TemplateRef<Gameplay::ChestRoom> chestRoomPrefab;

    int KeysCollected() const { return _keysCollected; }
    int LevelDataIndex() const { return _levelDataIndex; }
    ::LoseCause LoseCause() const { return _loseCause; }
    GameState State() const { return _gameState; }
    bool AudioOn() const { return _audioOn; }
    bool HapticsOn() const { return _hapticsOn; }
    bool MusicOn() const { return _musicOn; }
    Gameplay::ChestRoom* ChestRoom() const { return _chestRoom.Get(); }
    int MaxKeys() const { return _maxKeysCollect; }
    // The reward on offer, as saved: -1 for none.
    int RewardWeaponIndex() const { return _rewardWeaponIndex; }
    WeaponCategory RewardWeaponCategory() const { return _rewardWeaponCategory; }

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    void SpawnLevel();
    void InitializeGame();
    void SetSettings();
    void StartGame();
    bool GameStarted() const;
    void PauseGame();
    void ResumeGame();
    void ResetTime();

    // Switches change at once; only SaveSettingsData stores them.
    void SetSound(bool on);
    void SetMusic(bool on);
    void SetHaptics(bool on);
    void SaveSettingsData();

    void KeyCollect(glm::vec3 keyPosition);
    void UseKey();
    void ResetKeys();
    float HeadShotBonus() const;
    // The analytics' round through the template list, from 1.
    int CycleNumber() const;

    void Win();
    void Lose(::LoseCause cause, Engine::SceneObject* causeTarget);

    // The weapon the reward bar fills toward, or null when none is left.
    Weapons::WeaponConfig* GetWeaponReward();
    void WinScreenPassed(bool activateRewardScreen);
    void UnlockScreenPassed();
    void UpgradeScreenPassed();
    void ChestRoomPassed();

private:
    LevelHandler* GetLevelHandler() const;
    void InitializeApplication();
    void LoadSaves();
    int LevelNumber() const;
    int LevelCount() const;
    Weapons::WeaponConfig* GetNewWeaponReward();
    Weapons::WeaponConfig* RewardWeapon() const;
    void SaveReward();
    void FinalScreenPassed();
    void OnNextLevel();
    void ShowWinScreen();
    void ShowLoseScreen(Engine::Ref<Engine::SceneObject> causeTarget);
    void SetMasterVolume(bool on);
    Engine::Routine FinalSlowMotion();

    bool _audioOn = true;
    bool _hapticsOn = true;
    bool _musicOn = true;
    int _levelDataIndex = 0;
    GameState _gameState = GameState::Initial;
    int _keysCollected = 0;
    int _maxKeysCollect = 2;
    Engine::Ref<Gameplay::ChestRoom> _chestRoom;
    ::LoseCause _loseCause = ::LoseCause::Killed;
    int _rewardWeaponIndex = -1;
    WeaponCategory _rewardWeaponCategory = WeaponCategory::Sniper;
    Engine::RoutineHandle _slowMotion;
    bool _subscribed = false;
};
} // namespace Controls
