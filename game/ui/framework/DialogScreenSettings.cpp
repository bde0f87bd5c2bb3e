/*
 * Registers the dialog records for content loading and looks one up by message type with a scan
 * from the front.
 */
#include "game/ui/framework/DialogScreenSettings.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace Module::Ui
{
void DialogScreenSettings::Data::Describe(Engine::TypeBuilder<Data>& type)
{
    type.Name("DialogScreenSettings.Data")
        .Field("type", &Data::type)
        .Field("headerText", &Data::headerText)
        .Field("bodyText", &Data::bodyText);
}

void DialogScreenSettings::Describe(Engine::TypeBuilder<DialogScreenSettings>& type)
{
    type.Name("DialogScreenSettings").Field("dialogSettings", &DialogScreenSettings::dialogSettings);
}

// The result points into dialogSettings, so it holds only while this object lives and the vector
// is unchanged. If two records share a type, the later one is never returned.
const DialogScreenSettings::Data* DialogScreenSettings::FindSettings(DialogScreenType type) const
{
    for (const Data& data : dialogSettings)
        if (data.type == type)
            return &data;
    Engine::Log::Info("[Module.Ui] No data found for {}={} in {}", "DialogScreenType", ToString(type),
                      "DialogScreenSettings");
    return nullptr;
}
} // namespace Module::Ui
