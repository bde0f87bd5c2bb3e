#include "game/ui/screens/UnlockScreen.h"

#include "engine/content/TypeRegistry.h"
#include "game/ui/AdditionalScreenKeys.h"

namespace UI
{
void UnlockScreen::Describe(Engine::TypeBuilder<UnlockScreen>& type)
{
    type.Name("UnlockScreen").Base<PlaceholderScreen>();
}

std::string_view UnlockScreen::ScreenKey() const
{
    return StaticData::AdditionalScreenKeys::RewardScreen;
}
} // namespace UI
