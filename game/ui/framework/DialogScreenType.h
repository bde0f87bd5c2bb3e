#pragma once

#include <string>

namespace Engine
{
template <typename E> struct EnumBuilder;
}

namespace Module::Ui
{
// Which message a dialog shows.
enum class DialogScreenType
{
    None = 0,
    NotEnoughCurrency = 1,
    NoInternet = 2,
    PurchaseFail = 3,
    PurchaseRestoreSucces = 4,
    PurchaseRestoreFail = 5,
    VideoNotAvailable = 6,
};
void Describe(Engine::EnumBuilder<DialogScreenType>& type);
// The value's name, or its number when it has none.
std::string ToString(DialogScreenType type);
} // namespace Module::Ui
