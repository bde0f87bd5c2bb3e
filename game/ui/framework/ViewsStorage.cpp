/*
 * Registers the screen catalogue with the type system and checks its content for clashing keys.
 * The check compares each template with those before it, taking the keys from
 * UiScreenManager::KeyOf, the same function the lookup uses.
 */
#include "game/ui/framework/ViewsStorage.h"

#include "engine/content/ReadContext.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "game/ui/framework/AnimatedScreen.h"
#include "game/ui/framework/UiScreenManager.h"

#include <fmt/format.h>
#include <string>

namespace Module::Ui
{
void ViewsStorage::Describe(Engine::TypeBuilder<ViewsStorage>& type)
{
    type.Name("ViewsStorage").Field("animatorScreens", &ViewsStorage::animatorScreens).Check(&CheckKeys);
}

// Reports a clashing template once, against the earliest one with its key: keys A, B, A, A give
// errors at indices 2 and 3, both naming index 0. Templates whose root has no screen share the
// empty key, so two of them clash as well.
void ViewsStorage::CheckKeys(const ViewsStorage& storage, Engine::ReadContext& context)
{
    const auto& screens = storage.animatorScreens;
    for (std::size_t i = 0; i < screens.size(); ++i)
    {
        if (!screens[i].asset)
            continue;
        const std::string_view key = UiScreenManager::KeyOf(*screens[i].asset);
        for (std::size_t earlier = 0; earlier < i; ++earlier)
        {
            if (!screens[earlier].asset || UiScreenManager::KeyOf(*screens[earlier].asset) != key)
                continue;
            context.ErrorAt(fmt::format("{}/animatorScreens/{}", context.Pointer(), i),
                            fmt::format("\"{}\" has the screen key \"{}\" of \"{}\"; the first one would "
                                        "always be shown",
                                        screens[i].asset->Path(), key, screens[earlier].asset->Path()));
            break;
        }
    }
}
} // namespace Module::Ui
