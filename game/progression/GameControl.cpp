/*
 * Steers a level from loading to its result, and the player from there to the next level. OnCreate
 * loads the saves before it spawns the level, because the saved index picks the template; Start
 * applies the settings and brings up the game screen. _gameState guards play: StartGame acts once,
 * and the first of Win and Lose settles the result. After a win the "Passed" methods form a chain
 * in which each step either shows its screen and returns, to be resumed by the next method's call,
 * or falls straight through, until FinalScreenPassed asks the level handler to go on.
 */
#include "game/progression/GameControl.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/Instantiate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/SaveTransaction.h"
#include "engine/tween/TweenManager.h"
#include "game/bots/BotsHolder.h"
#include "game/combat/CameraController.h"
#include "game/combat/InputHandler.h"
#include "game/combat/SoundsHolder.h"
#include "game/progression/LevelHandler.h"
#include "game/progression/MissionsSystem.h"
#include "game/progression/ProgressStore.h"
#include "game/progression/SaveKeys.h"
#include "game/toolkit/KorrinToolKit.h"
#include "game/ui/UISpawner.h"
#include "game/weapons/WeaponConfig.h"
#include "game/weapons/WeaponsController.h"
#include "sdk/Haptics.h"

namespace Controls
{
using StaticData::SaveKeys;
using Toolkit = Korrin::KorrinToolKit::Runtime::KorrinToolKit;

namespace
{
constexpr float WinScreenDelay = 1.0f;     // real seconds
constexpr float LoseScreenDelay = 0.5f;    // real seconds
constexpr float SlowMotionDelay = 0.1f;    // game seconds
constexpr float SlowMotionRecovery = 0.8f; // time scale per real second
constexpr const char* LevelCompletePlacement = "OnLevelComplete";

// The toolkit is only ever called once it has started; offline it never does.
Toolkit* StartedToolkit()
{
    Toolkit& toolkit = Toolkit::Instance();
    return toolkit.wasInitialized() ? &toolkit : nullptr;
}

// The reward and chest weapons come from the player's categories only.
constexpr WeaponCategory RewardCategories[] = {WeaponCategory::Sniper, WeaponCategory::Rocket,
                                               WeaponCategory::Riffle};

// Gives null for a negative index, one past the end, an absent category list or no controller, so
// callers can pass saved values unchecked. In a list of five, index 4 is the last accepted. The
// result points into the controller's own list.
Weapons::WeaponConfig* WeaponAt(WeaponCategory category, int index)
{
    WeaponsController* weapons = WeaponsController::Instance.Get();
    if (!weapons || index < 0)
        return nullptr;
    auto* list = weapons->GetItemsByCategory(category);
    if (!list || index >= static_cast<int>(list->size()))
        return nullptr;
    return &(*list)[static_cast<std::size_t>(index)];
}

// The category and index that identify a weapon in saves.
bool Locate(const Weapons::WeaponConfig& weapon, WeaponCategory& category, int& index)
{
    WeaponsController* weapons = WeaponsController::Instance.Get();
    if (!weapons)
        return false;
    for (WeaponCategory candidate : RewardCategories)
    {
        auto* list = weapons->GetItemsByCategory(candidate);
        if (!list)
            continue;
        for (std::size_t i = 0; i < list->size(); ++i)
        {
            // Compares addresses, not contents: only a reference into the controller's own lists
            // is found, never a copy. When nothing matches, category and index are left untouched.
            if (&(*list)[i] != &weapon)
                continue;
            category = candidate;
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}
} // namespace

void GameControl::Describe(Engine::TypeBuilder<GameControl>& type)
{
    type.Name("GameControl")
        .Field("finalSlowMoStrength", &GameControl::finalSlowMoStrength)
        .Field("showUpgradeMenuEvery", &GameControl::showUpgradeMenuEvery)
        .Field("winRewardStep", &GameControl::winRewardStep)
        .Field("levelsData", &GameControl::levelsData)
        .Required()
        .Field("currentLevel", &GameControl::currentLevel)
        .Field("player", &GameControl::player)
        .Required()
        .Field("worldEffects", &GameControl::worldEffects)
        .Required()
        .Field("chestRoomPrefab", &GameControl::chestRoomPrefab)
        .Required();
}

// --- lifecycle ---

void GameControl::OnCreate()
{
    SceneSingleton<GameControl>::OnCreate();
    InitializeApplication();
    LoadSaves();
    SpawnLevel();
}

void GameControl::Start()
{
    InitializeGame();
    if (LevelHandler* handler = GetLevelHandler())
    {
        handler->OnNextLevel.Subscribe(this, &GameControl::OnNextLevel);
        // OnDestroy can come without Start having run, or after a Start that found no handler; the
        // flag keeps it from undoing a subscription that was never made.
        _subscribed = true;
    }
}

void GameControl::OnDestroy()
{
    if (!_subscribed)
        return;
    if (LevelHandler* handler = GetLevelHandler())
        handler->OnNextLevel.Unsubscribe(this, &GameControl::OnNextLevel);
}

void GameControl::InitializeApplication()
{
    Engine::Time& time = GetEngine().time;
    time.targetFrameRate = 60;
    // The scale belongs to the engine, so a pause or an unfinished slow motion could otherwise
    // carry over into this level.
    time.timeScale = 1.0f;
}

void GameControl::LoadSaves()
{
    Engine::SaveStore& store = ProgressStore::Of(*this);
    _levelDataIndex = store.Load(SaveKeys::LevelDataIndex, _levelDataIndex);
    _keysCollected = store.Load(SaveKeys::Keys, _keysCollected);
    _audioOn = store.Load(SaveKeys::SoundState, true);
    _hapticsOn = store.Load(SaveKeys::HapticsState, true);
    _musicOn = store.Load(SaveKeys::MusicState, true);
    _rewardWeaponCategory = store.Load(SaveKeys::RewardWeaponCategory, _rewardWeaponCategory);
    _rewardWeaponIndex = store.Load(SaveKeys::RewardWeaponIndex, _rewardWeaponIndex);

    // A level list made shorter since the index was saved: keep cycling from
    // the same place rather than spawn nothing. The save is rewritten when
    // the level is passed; the level number lives elsewhere and is untouched.
    const int count = LevelCount();
    if (count > 0 && (_levelDataIndex < 0 || _levelDataIndex >= count))
    {
        // The second step is for negative values, as % keeps the sign in C++. With five templates,
        // 7 becomes 2, and -1 becomes -1 + 5 = 4.
        const int wrapped = ((_levelDataIndex % count) + count) % count;
        Engine::Log::Warning("GameControl: stored level template {} is outside the "
                             "{} templates; using {}",
                             _levelDataIndex, count, wrapped);
        _levelDataIndex = wrapped;
    }
    if (_keysCollected < 0 || _keysCollected > _maxKeysCollect)
    {
        Engine::Log::Warning("GameControl: stored key count {} is outside 0..{}; clamped", _keysCollected,
                             _maxKeysCollect);
        // UpgradeScreenPassed compares the count with the maximum for equality, so a larger stored
        // value would keep the chest room shut.
        _keysCollected = _keysCollected < 0 ? 0 : _maxKeysCollect;
    }
}

void GameControl::SpawnLevel()
{
    // currentLevel is also a content field; a level already set there is kept and the saved index
    // spawns nothing.
    if (currentLevel)
        return;
    if (LevelCount() == 0)
    {
        Engine::Log::Error("GameControl: no level templates to spawn");
        return;
    }
    // Needs no check of its own: a count above zero proves that levelsData is there, and LoadSaves
    // has brought the index into range.
    const auto& level = levelsData->levels[static_cast<std::size_t>(_levelDataIndex)];
    currentLevel = Engine::Instantiate(GetEngine(), level);
    if (!currentLevel)
        Engine::Log::Error("GameControl: level template {} could not be spawned", _levelDataIndex);
}

void GameControl::InitializeGame()
{
    SetSettings();
    if (InputHandler* input = InputHandler::Instance.Get())
        input->Toggle(true);
    if (MissionsSystem* missions = MissionsSystem::Instance.Get())
        missions->Initialize();
    if (UI::UISpawner* ui = UI::UISpawner::Instance.Get())
        ui->ShowInGameScreen();
}

// --- settings ---

void GameControl::SetSettings()
{
    // Sound and music share the one master volume, so the music switch has
    // the last word at level start.
    SetMasterVolume(_audioOn);
    SetHaptics(_hapticsOn);
    SetMasterVolume(_musicOn);
}

void GameControl::SetMasterVolume(bool on)
{
    if (auto* audio = GetEngine().GetSystem<Engine::AudioSystem>())
        audio->SetMasterVolume(on ? 1.0f : 0.0f);
}

void GameControl::SetSound(bool on)
{
    SetMasterVolume(on);
    // The setters change only the running game and the member; the choice reaches the save when
    // SaveSettingsData is called.
    _audioOn = on;
}

void GameControl::SetMusic(bool on)
{
    SetMasterVolume(on);
    _musicOn = on;
}

void GameControl::SetHaptics(bool on)
{
    _hapticsOn = on;
    Sdk::Haptics::SetEnabled(on);
}

void GameControl::SaveSettingsData()
{
    Engine::SaveStore& store = ProgressStore::Of(*this);
    store.Save(SaveKeys::SoundState, _audioOn);
    store.Save(SaveKeys::HapticsState, _hapticsOn);
    store.Save(SaveKeys::MusicState, _musicOn);
}

// --- play ---

void GameControl::StartGame()
{
    if (_gameState != GameState::Initial)
        return;
    // Set before the event, so a listener that asks GameStarted already gets true.
    _gameState = GameState::InGame;
    OnGameStart.Raise();
    // Templates are reported counting from one: index 0 is sent as 1.
    if (Toolkit* toolkit = StartedToolkit())
        toolkit->analyticsManager()->SendLevelStart(LevelNumber(), CycleNumber(), _levelDataIndex + 1,
                                                    "Regular");
}

int GameControl::CycleNumber() const
{
    return Korrin::KorrinToolKit::Runtime::AnalytycsManager::CycleNumber(LevelNumber(), LevelCount());
}

bool GameControl::GameStarted() const
{
    return _gameState != GameState::Initial;
}

void GameControl::PauseGame()
{
    GetEngine().time.timeScale = 0.0f;
}

void GameControl::ResumeGame()
{
    GetEngine().time.timeScale = 1.0f;
}

void GameControl::ResetTime()
{
    GetEngine().time.timeScale = 1.0f;
}

void GameControl::KeyCollect(glm::vec3 keyPosition)
{
    // With all keys held, a further one changes nothing and raises no event, so the count never
    // passes the maximum.
    if (_keysCollected < _maxKeysCollect)
    {
        ++_keysCollected;
        OnKeyCollect.Raise(_keysCollected, keyPosition);
    }
    ProgressStore::Of(*this).Save(SaveKeys::Keys, _keysCollected);
}

void GameControl::UseKey()
{
    // The chest room checks for a key first; a stray call must not save a
    // negative count that would then stick.
    if (_keysCollected <= 0)
    {
        Engine::Log::Warning("GameControl: UseKey with no key held is ignored");
        return;
    }
    --_keysCollected;
    ProgressStore::Of(*this).Save(SaveKeys::Keys, _keysCollected);
}

void GameControl::ResetKeys()
{
    // Resetting means filling up: the player ends with the maximum number of keys, not with none.
    _keysCollected = _maxKeysCollect;
    ProgressStore::Of(*this).Save(SaveKeys::Keys, _keysCollected);
}

float GameControl::HeadShotBonus() const
{
    const LevelSetup* level = currentLevel.Get();
    const Bots::BotsHolder* bots = Bots::BotsHolder::Instance.Get();
    if (!level || !bots)
        return 0.0f;
    // A bonus of 10 with three head shots gives 30. Without a level or a bots holder the bonus is
    // 0.
    return level->headShotBonus * static_cast<float>(bots->HeadShots());
}

// --- the end of the level ---

void GameControl::Win()
{
    // The first result stands, so a Lose that arrives after a Win, or a second Win, has no effect
    // and the result is reported once.
    if (_gameState == GameState::Win || _gameState == GameState::Lose)
        return;
    if (_slowMotion.IsNull())
        _slowMotion = StartRoutine(FinalSlowMotion());
    // The state changes before OnWin is raised, so a listener that triggers Lose is already turned
    // away.
    _gameState = GameState::Win;
    GetEngine().Tweens().DelayedCall(WinScreenDelay, [this] { ShowWinScreen(); }).SetTarget(this);
    OnWin.Raise();
    if (Toolkit* toolkit = StartedToolkit())
        toolkit->analyticsManager()->SendLevelCompleted();
}

Engine::Routine GameControl::FinalSlowMotion()
{
    co_await Engine::Wait(SlowMotionDelay);
    Engine::Time& time = GetEngine().time;
    time.timeScale = finalSlowMoStrength;
    while (time.timeScale < 1.0f)
    {
        // Recovery counts unscaled time; scaled time would slow down with the game and, at a
        // strength of 0, never move at all. From a strength of 0.2 the way back takes (1 - 0.2) /
        // 0.8 = 1 real second.
        time.timeScale += time.unscaledDeltaTime * SlowMotionRecovery;
        co_await Engine::NextFrame();
    }
    // The last step may overshoot, from 0.995 to 1.008 for example, so the scale is set to exactly
    // 1.
    time.timeScale = 1.0f;
}

void GameControl::ShowWinScreen()
{
    if (UI::UISpawner* ui = UI::UISpawner::Instance.Get())
        ui->OnWin();
    if (Gameplay::SoundsHolder* sounds = Gameplay::SoundsHolder::Instance.Get())
        Gameplay::SoundsHolder::Play(sounds->win);
}

void GameControl::Lose(::LoseCause cause, Engine::SceneObject* causeTarget)
{
    if (_gameState == GameState::Win || _gameState == GameState::Lose)
        return;
    _gameState = GameState::Lose;
    _loseCause = cause;
    // The target may be destroyed during the delay, so the call carries a Ref that ShowLoseScreen
    // checks again.
    Engine::Ref<Engine::SceneObject> target(causeTarget);
    GetEngine()
        .Tweens()
        .DelayedCall(LoseScreenDelay, [this, target] { ShowLoseScreen(target); })
        .SetTarget(this);
    OnLose.Raise();
    if (Toolkit* toolkit = StartedToolkit())
        toolkit->analyticsManager()->SendLevelFailed();
}

void GameControl::ShowLoseScreen(Engine::Ref<Engine::SceneObject> causeTarget)
{
    if (UI::UISpawner* ui = UI::UISpawner::Instance.Get())
        ui->OnLose();
    // The cause may be gone by now (a car that exploded, say).
    Engine::SceneObject* target = causeTarget.Get();
    CameraController* camera = CameraController::Instance.Get();
    if (target && camera)
        camera->ChangeToLoseCamera(*target);
}

// --- the weapon reward ---

Weapons::WeaponConfig* GameControl::RewardWeapon() const
{
    // An index of -1 means that no weapon is on offer. WeaponAt also gives null for a saved index
    // that no longer fits its list.
    return _rewardWeaponIndex == -1 ? nullptr : WeaponAt(_rewardWeaponCategory, _rewardWeaponIndex);
}

Weapons::WeaponConfig* GameControl::GetWeaponReward()
{
    // The same weapon stays on offer across wins until it is owned. One that
    // left the catalogue is replaced like an owned one.
    if (Weapons::WeaponConfig* offered = RewardWeapon(); offered && !offered->unlocked)
        return offered;
    return GetNewWeaponReward();
}

Weapons::WeaponConfig* GameControl::GetNewWeaponReward()
{
    WeaponsController* weapons = WeaponsController::Instance.Get();
    Weapons::WeaponConfig* next = weapons ? weapons->GetNextLocked() : nullptr;
    WeaponCategory category = _rewardWeaponCategory;
    int index = -1;
    // The weapon taken off the reward list and the new offer commit together.
    Engine::SaveTransaction choice(ProgressStore::Of(*this));
    // Locate fills local variables, so the members change only when the weapon was found. A weapon
    // outside RewardCategories has no pair to save and is not offered.
    if (next && Locate(*next, category, index))
    {
        next->DisableAsReward();
        _rewardWeaponCategory = category;
        _rewardWeaponIndex = index;
    }
    else
    {
        next = nullptr;
        // Clearing the index makes RewardWeapon return null, so the previous, already owned weapon
        // is not shown again as a reward.
        _rewardWeaponIndex = -1;
    }
    SaveReward();
    return next;
}

void GameControl::SaveReward()
{
    Engine::SaveStore& store = ProgressStore::Of(*this);
    store.Save(SaveKeys::RewardWeaponCategory, _rewardWeaponCategory);
    store.Save(SaveKeys::RewardWeaponIndex, _rewardWeaponIndex);
}

// --- between levels: win -> unlock -> upgrades -> chest room -> next level ---

void GameControl::WinScreenPassed(bool activateRewardScreen)
{
    if (activateRewardScreen)
    {
        Weapons::WeaponConfig* weapon = RewardWeapon();
        UI::UISpawner* ui = UI::UISpawner::Instance.Get();
        // If either is missing, the step is skipped; returning without a screen would leave nobody
        // to call UnlockScreenPassed.
        if (weapon && ui)
        {
            ui->ShowUnlockSkin(weapon);
            return;
        }
    }
    UnlockScreenPassed();
}

void GameControl::UnlockScreenPassed()
{
    const int levelNumber = LevelNumber();
    WeaponsController* weapons = WeaponsController::Instance.Get();
    UI::UISpawner* ui = UI::UISpawner::Instance.Get();
    // A step of zero or less would divide by zero; it means "never".
    const bool upgradeLevel = showUpgradeMenuEvery > 0 && levelNumber % showUpgradeMenuEvery == 0;
    // With a step of 3 the menu is due after levels 3, 6, 9 and so on, but is passed over when the
    // selected weapon has no upgrades left.
    if (upgradeLevel && weapons && !weapons->SelectedIsFullUpgraded() && ui)
    {
        ui->ShowUpgradesScreen();
        return;
    }
    UpgradeScreenPassed();
}

void GameControl::UpgradeScreenPassed()
{
    WeaponsController* weapons = WeaponsController::Instance.Get();
    // The room takes a full set of keys and a weapon still to be won. Once it stands, the chain
    // waits for ChestRoomPassed; if spawning fails, the player goes on to the next level with the
    // keys kept.
    if (_keysCollected == _maxKeysCollect && weapons && weapons->GetNextLocked() && chestRoomPrefab)
    {
        _chestRoom = Engine::Instantiate(GetEngine(), chestRoomPrefab);
        if (_chestRoom)
            return;
        Engine::Log::Error("GameControl: the chest room could not be spawned; "
                           "going on to the next level");
    }
    FinalScreenPassed();
}

// Rewards still on their way should be settled through ChestRoom::FinishPendingRewards before this
// call, since OnNextLevel kills all tweens and the delayed rewards are among them.
void GameControl::ChestRoomPassed()
{
    FinalScreenPassed();
}

void GameControl::FinalScreenPassed()
{
    // The ad is requested only if the toolkit has started, and its outcome is not consulted: the
    // next level follows either way.
    if (Toolkit* toolkit = StartedToolkit())
        toolkit->adManager()->ShowInterstitialAd(LevelCompletePlacement);
    if (LevelHandler* handler = GetLevelHandler())
        handler->NextLevel();
    else
        Engine::Log::Error("GameControl: no level handler to go on to the next level");
}

void GameControl::OnNextLevel()
{
    // Delayed calls such as the win screen capture this object, and tweens hold parts of the level
    // being left, so none may run on into the next one.
    GetEngine().Tweens().KillAll();
    const int count = LevelCount();
    // Wraps after the last template: with five, 3 leads to 4 and 4 to 0. An empty list gives 0 as
    // well.
    _levelDataIndex = _levelDataIndex < count - 1 ? _levelDataIndex + 1 : 0;
    ProgressStore::Of(*this).Save(SaveKeys::LevelDataIndex, _levelDataIndex);
}

// --- helpers ---

LevelHandler* GameControl::GetLevelHandler() const
{
    return LevelHandler::Instance.Get();
}

int GameControl::LevelNumber() const
{
    const LevelHandler* handler = GetLevelHandler();
    // Without a handler the number is 1, so analytics and the upgrade check still have a valid
    // level to work with.
    return handler ? handler->LevelTextIndex() : 1;
}

int GameControl::LevelCount() const
{
    // Missing level data counts as zero templates, so callers need to test only the count.
    return levelsData ? static_cast<int>(levelsData->levels.size()) : 0;
}
} // namespace Controls
