/*
 * Registers the names of the message types and turns a value back into text through that same
 * registration.
 */
#include "game/ui/framework/DialogScreenType.h"

#include "engine/content/TypeRegistry.h"

namespace Module::Ui
{
void Describe(Engine::EnumBuilder<DialogScreenType>& type)
{
    type.Name("DialogScreenType")
        .Value("None", DialogScreenType::None)
        .Value("NotEnoughCurrency", DialogScreenType::NotEnoughCurrency)
        .Value("NoInternet", DialogScreenType::NoInternet)
        .Value("PurchaseFail", DialogScreenType::PurchaseFail)
        .Value("PurchaseRestoreSucces", DialogScreenType::PurchaseRestoreSucces)
        .Value("PurchaseRestoreFail", DialogScreenType::PurchaseRestoreFail)
        .Value("VideoNotAvailable", DialogScreenType::VideoNotAvailable);
}

std::string ToString(DialogScreenType type)
{
    // A value outside the registered ones has no name, so the lookup gives null and the number is
    // used: 9 cast to the enum comes out as "9".
    if (const std::string* name = Engine::EnumInfoOf<DialogScreenType>().NameOf(static_cast<long long>(type)))
        return *name;
    return std::to_string(static_cast<int>(type));
}
} // namespace Module::Ui
