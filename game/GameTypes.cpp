/*
 * Enters the game's classes in the engine's type registry and hands out the game's content checks.
 * RegisterGameTypes is one straight run of calls on the registry it is given, grouped by area, and
 * it ends with two state machine behaviours that go to a separate registry. GameContentChecks
 * stands apart from it: it takes no registry and returns function addresses for the caller to run.
 * The long include list is there because the types are named as template arguments and so have to
 * be declared before use.
 */
#include "game/GameTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/bots/BoneAttachment.h"
#include "game/bots/BotAnimator.h"
#include "game/bots/BotBase.h"
#include "game/bots/BotCitizen.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotMove.h"
#include "game/bots/BotReact.h"
#include "game/bots/BotUI.h"
#include "game/bots/BotsHolder.h"
#include "game/bots/CarController.h"
#include "game/bots/CarReact.h"
#include "game/bots/CarWheels.h"
#include "game/bots/CharacterSkinItem.h"
#include "game/bots/EnemyBase.h"
#include "game/bots/EnemyPatrol.h"
#include "game/bots/EnemyShoot.h"
#include "game/bots/EnemySuitcase.h"
#include "game/bots/Explosible.h"
#include "game/bots/ExplosiveAoe.h"
#include "game/bots/KeyEnemy.h"
#include "game/bots/MoveType.h"
#include "game/bots/Mover.h"
#include "game/bots/PathDisplay.h"
#include "game/bots/PathFollower.h"
#include "game/bots/RagdollController.h"
#include "game/bots/Rotator.h"
#include "game/bots/SkinProvider.h"
#include "game/bots/SkinsData.h"
#include "game/bots/SkyBoxRotate.h"
#include "game/combat/Attackable.h"
#include "game/combat/AttackableBodyPart.h"
#include "game/combat/AttackableContentCheck.h"
#include "game/combat/Bullet.h"
#include "game/combat/CameraController.h"
#include "game/combat/Character.h"
#include "game/combat/DamageZone.h"
#include "game/combat/EntityHealth.h"
#include "game/combat/EntityReact.h"
#include "game/combat/FXManager.h"
#include "game/combat/FxData.h"
#include "game/combat/FxSettings.h"
#include "game/combat/HandsAnimator.h"
#include "game/combat/InputHandler.h"
#include "game/combat/PhysicalScope.h"
#include "game/combat/PlayerAnimator.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/PlayerReact.h"
#include "game/combat/PlayerShoot.h"
#include "game/combat/RocketBullet.h"
#include "game/combat/RotateController.h"
#include "game/combat/ScopeController.h"
#include "game/combat/SoundsHolder.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponProvider.h"
#include "game/combat/WorldAttackable.h"
#include "game/combat/WorldEffects.h"
#include "game/common/CollisionNotifier.h"
#include "game/common/CustomCollisionNotifier.h"
#include "game/progression/ChestItem.h"
#include "game/progression/ChestRoom.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelHandler.h"
#include "game/progression/LevelSetup.h"
#include "game/progression/LevelsData.h"
#include "game/progression/Location.h"
#include "game/progression/LocationsHolder.h"
#include "game/progression/LocationsStorage.h"
#include "game/progression/MissionsData.h"
#include "game/progression/MissionsSystem.h"
#include "game/progression/MoneyHolder.h"
#include "game/toolkit/SDKInitializer.h"
#include "game/ui/UISpawner.h"
#include "game/ui/framework/DialogScreen.h"
#include "game/ui/framework/DialogScreenSettings.h"
#include "game/ui/framework/HideState.h"
#include "game/ui/framework/LoadingScreen.h"
#include "game/ui/framework/SafeArea.h"
#include "game/ui/framework/ShowState.h"
#include "game/ui/framework/UiScreenManager.h"
#include "game/ui/framework/ViewsStorage.h"
#include "game/ui/menus/AimSettingUI.h"
#include "game/ui/menus/AppearAnimate.h"
#include "game/ui/menus/InventoryItemUI.h"
#include "game/ui/menus/InventoryProperties.h"
#include "game/ui/menus/InventoryScreen.h"
#include "game/ui/menus/LocationsProgressUI.h"
#include "game/ui/menus/MainMenu.h"
#include "game/ui/menus/RotateByInput.h"
#include "game/ui/menus/SettingsScreen.h"
#include "game/ui/menus/UpgradePropertyUI.h"
#include "game/ui/menus/UpgradesScreen.h"
#include "game/ui/menus/WeaponModelUI.h"
#include "game/ui/menus/WeaponPropertyUI.h"
#include "game/ui/screens/AmmoDisplay.h"
#include "game/ui/screens/ChestRewardUI.h"
#include "game/ui/screens/ChestScreen.h"
#include "game/ui/screens/DamageMarkerUI.h"
#include "game/ui/screens/InGameScreen.h"
#include "game/ui/screens/LoseScreen.h"
#include "game/ui/screens/NewSkinLoad.h"
#include "game/ui/screens/PauseScreen.h"
#include "game/ui/screens/PlaceholderScreen.h"
#include "game/ui/screens/ReloadBar.h"
#include "game/ui/screens/UnlockScreen.h"
#include "game/ui/screens/WinScreen.h"
#include "game/ui/widgets/CustomButton.h"
#include "game/ui/widgets/DragArea.h"
#include "game/ui/widgets/DragAreaHolder.h"
#include "game/ui/widgets/HealthBar.h"
#include "game/ui/widgets/KeyCounterUI.h"
#include "game/ui/widgets/MissionUI.h"
#include "game/ui/widgets/MissionsUI.h"
#include "game/ui/widgets/ProgressStepUI.h"
#include "game/weapons/WeaponData.h"
#include "game/weapons/WeaponsController.h"
#include "game/weapons/WeaponsData.h"

// Adding a class takes two edits, its header in the includes and a Register line in a group below.
// The compiler reports a forgotten header, but a forgotten Register line still builds and the
// class is then not entered by this function. The engine's own widgets, such as Image and Text,
// are not listed here because RegisterUiTypes enters them.
void RegisterGameTypes(Engine::TypeRegistry& registry)
{
    // common
    registry.Register<Helpers::CollisionNotifier>();
    registry.Register<Helpers::CustomCollisionNotifier>();

    // weapons
    registry.Register<SO::WeaponData>();
    // The SO types use the same Register call as the Controls types around them. WeaponData and
    // WeaponsData are two types one letter apart, each with its own line, so check which of them
    // is meant when editing.
    registry.Register<SO::WeaponsData>();
    registry.Register<Controls::WeaponsController>();

    // progression
    registry.Register<Controls::GameControl>();
    registry.Register<Controls::LevelHandler>();
    registry.Register<Controls::LevelSetup>();
    registry.Register<SO::LevelsData>();
    registry.Register<Controls::Location>();
    // LocationsStorage and LocationsHolder are separate types in different namespaces, SO and
    // Controls, and Location is a third. Registering one does not stand in for the others.
    registry.Register<SO::LocationsStorage>();
    registry.Register<Controls::LocationsHolder>();
    registry.Register<Controls::MoneyHolder>();
    registry.Register<Controls::MissionsSystem>();
    registry.Register<SO::MissionsData>();
    registry.Register<Gameplay::ChestItem>();
    registry.Register<Gameplay::ChestRoom>();

    // seeds of classes still to come (combat, bots)
    registry.Register<Controls::InputHandler>();
    registry.Register<Controls::CameraController>();
    registry.Register<Controls::ScopeController>();
    registry.Register<Controls::RotateController>();
    registry.Register<Entities::Character>();
    registry.Register<Player::PhysicalScope>();
    // PlayerBase is entered here and not in the player group further down. Look through both
    // groups before adding a line for a player class, or it may end up registered twice.
    registry.Register<Player::PlayerBase>();
    registry.Register<Gameplay::SoundsHolder>();
    registry.Register<Gameplay::WorldEffects>();
    // BotsHolder is likewise entered here and not repeated in the bots groups below. The calls in
    // this group are ordinary registrations, the same as in the other groups, so removing one
    // takes the class out of the registry.
    registry.Register<Bots::BotsHolder>();

    // bots: explosions, ragdolls and skins
    registry.Register<Entities::Explosible>();
    registry.Register<Entities::ExplosiveAoe>();
    registry.Register<Entities::RagdollController>();
    registry.Register<Entities::CarReact>();
    // Seating is nested inside CarController and gets a line of its own, separate from the line
    // for the outer class. Both come from CarController.h, so there is no second header to
    // include.
    registry.Register<Entities::CarController::Seating>();
    registry.Register<Entities::CarController>();
    registry.Register<Gameplay::CarWheels>();
    registry.Register<Skins::CharacterSkinItem>();
    registry.Register<SO::SkinsData>();
    registry.Register<Entities::SkinProvider>();

    // bots: paths and ambient motion
    registry.Register<Entities::PathFollower>();
    // The namespace does not follow the folder. BotMove lives in game/bots but belongs to
    // Entities, while BotAnimator from the same folder belongs to Bots. Take the qualifier from
    // the class's header, not from its path or the group heading.
    registry.Register<Entities::BotMove>();
    registry.Register<Entities::EnemyPatrol>();
    registry.Register<Entities::PathDisplay>();
    registry.Register<Gameplay::Mover>();
    registry.Register<Gameplay::Rotator>();
    registry.Register<Gameplay::SkyBoxRotate>();

    // bots: kinds, health, reactions and enemy fire
    registry.Register<Bots::BotAnimator>();
    registry.Register<Bots::BotUI>();
    registry.Register<Bots::BotHealth>();
    registry.Register<Bots::BotReact>();
    registry.Register<Bots::BotBase>();
    registry.Register<Bots::EnemyBase>();
    registry.Register<Bots::KeyEnemy>();
    registry.Register<Bots::BotCitizen>();
    registry.Register<Bots::EnemySuitcase>();
    registry.Register<Bots::EnemyShoot>();
    registry.Register<Bots::BoneAttachment>();

    // player, weapon and projectiles
    registry.Register<Entities::WeaponProvider>();
    registry.Register<Weapons::Weapon>();
    registry.Register<Weapons::Bullet>();
    // RocketBullet has its own line next to Bullet because Register works on the exact type named
    // in the angle brackets.
    registry.Register<Weapons::RocketBullet>();
    registry.Register<Player::PlayerShoot>();
    registry.Register<Player::PlayerReact>();
    registry.Register<Player::DamageZone>();
    registry.Register<Player::PlayerAnimator>();
    registry.Register<Player::HandsAnimator>();

    // combat: damage receivers and effects
    registry.Register<Entities::EntityHealth>();
    registry.Register<Entities::EntityReact>();
    registry.Register<Entities::AttackableBodyPart>();
    // Attackable, AttackableBodyPart and WorldAttackable are three registered types.
    // AttackableContentCheck has a similar name but is not registered: it supplies the check
    // returned by GameContentChecks.
    registry.Register<Entities::Attackable>();
    registry.Register<Entities::WorldAttackable>();
    registry.Register<SO::FxData>();
    registry.Register<SO::FxSettings>();
    registry.Register<Gameplay::FXManager>();

    // ui widgets
    registry.Register<UI::CustomButton>();
    registry.Register<UI::DragArea>();
    registry.Register<UI::DragAreaHolder>();
    registry.Register<UI::HealthBar>();
    registry.Register<UI::ProgressStepUI>();
    registry.Register<UI::MissionUI>();
    registry.Register<UI::MissionsUI>();
    registry.Register<UI::KeyCounterUI>();

    // toolkit
    registry.Register<Korrin::KorrinToolKit::Runtime::SDKInitializer>();

    // ui
    registry.Register<Module::Ui::UiScreenManager>();
    registry.Register<Module::Ui::ViewsStorage>();
    registry.Register<Module::Ui::DialogScreenSettings>();
    registry.Register<Module::Ui::DialogScreen>();
    registry.Register<Module::Ui::LoadingScreen>();
    // This is Module::Ui::SafeArea from game/ui/framework, a different type from Engine::SafeArea,
    // which RegisterUiTypes enters and which is described under the name "SafeArea". The qualifier
    // is what tells the two apart, so keep it.
    registry.Register<Module::Ui::SafeArea>();
    // From here the types come from the namespace UI, not Module::Ui. C++ tells upper and lower
    // case apart, so UI and Ui are unrelated names and a class has to be written with the one its
    // header uses.
    registry.Register<UI::UISpawner>();
    registry.Register<UI::PlaceholderScreen>();
    registry.Register<UI::InGameScreen>();
    registry.Register<UI::AmmoDisplay>();
    registry.Register<UI::ReloadBar>();
    registry.Register<UI::DamageMarkerUI>();
    registry.Register<UI::UnlockScreen>();
    registry.Register<UI::ChestRewardUI>();
    registry.Register<UI::ChestScreen>();
    registry.Register<UI::WinScreen>();
    registry.Register<UI::NewSkinLoad>();
    registry.Register<UI::LoseScreen>();
    registry.Register<UI::PauseScreen>();
    registry.Register<UI::WeaponPropertyUI>();
    registry.Register<UI::UpgradePropertyUI>();
    registry.Register<UI::UpgradesScreen>();
    registry.Register<UI::InventoryItemUI>();
    registry.Register<UI::InventoryProperties>();
    registry.Register<UI::InventoryScreen>();
    registry.Register<UI::WeaponModelUI>();
    registry.Register<UI::RotateByInput>();
    registry.Register<UI::MainMenu>();
    registry.Register<UI::SettingsScreen>();
    // AdditionalLogic and Utils are namespaces inside UI, although these headers sit in
    // game/ui/menus beside those of plain UI classes such as MainMenu.
    registry.Register<UI::AdditionalLogic::AimSettingUI>();
    registry.Register<UI::AdditionalLogic::LocationsProgressUI>();
    registry.Register<UI::Utils::AppearAnimate>();
    // State machine behaviours go to their own registry, called without an object, so these two
    // calls do not touch the registry parameter. If RegisterGameTypes runs for a second registry,
    // they run again as well. The name is read from the class's RegisteredName, which keeps the
    // string in one place.
    Engine::StateMachineBehaviourRegistry::Register<Module::Ui::ShowState>(
        Module::Ui::ShowState::RegisteredName);
    // ShowState and HideState are registered one by one, each under its own RegisteredName. A
    // further behaviour needs a call of this form, not a registry.Register line.
    Engine::StateMachineBehaviourRegistry::Register<Module::Ui::HideState>(
        Module::Ui::HideState::RegisteredName);
}

// Returns a new list by value, so the caller may keep or change its copy without affecting later
// calls.
std::vector<Engine::TemplateCheck> GameContentChecks()
{
    // The address of Check is taken and the function is not called, so no content is examined at
    // this point. A further check goes inside the braces after a comma, and the list keeps the
    // order written here.
    return {&Entities::AttackableContentCheck::Check};
}
