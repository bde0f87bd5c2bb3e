#pragma once

#include "game/ui/framework/DialogScreenType.h"

#include <string>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Module::Ui
{
// The texts of the dialog screen, one record per kind of message.
struct DialogScreenSettings
{
    static constexpr const char* ContentPath = "ui/DialogScreenSettings.json";

    struct Data
    {
        static void Describe(Engine::TypeBuilder<Data>& type);

        DialogScreenType type = DialogScreenType::None;
        std::string headerText;
        std::string bodyText;
    };

    static void Describe(Engine::TypeBuilder<DialogScreenSettings>& type);

    // The first record of that type, or nullptr (with a message).
    const Data* FindSettings(DialogScreenType type) const;

    std::vector<Data> dialogSettings;
};
} // namespace Module::Ui
