/*
 * Resets four pieces of static UI state with no engine passed in, so a fixture can call it at
 * either end.
 */
#include "tests/support/UiReset.h"

#include "game/ui/UISpawner.h"
#include "game/ui/framework/UiEventSystem.h"
#include "game/ui/framework/UiScreenManager.h"
#include "game/ui/framework/ViewsSorter.h"

namespace Testing
{
void ResetUi()
{
    Module::Ui::UiScreenManager::ResetInstance();
    Module::Ui::UiEventSystem::Reset();
    Module::Ui::ViewsSorter::Initialize();
    UI::UISpawner::ResetInstance();
}
} // namespace Testing
