#pragma once

#include "engine/content/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/bots/BotType.h"
#include "game/ui/widgets/MissionUI.h"
#include "game/ui/widgets/MissionsUIFormat.h"

#include <map>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Controls
{
class MissionsSystem;
}

namespace UI
{
// The level's missions on a screen: one entry per mission, in the level's
// order, as boxes with a counter or as lines with the mission text, each
// marked once its count is reached.
class MissionsUI : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<MissionsUI>& type);

    MissionsUIFormat format = MissionsUIFormat::Box;
    Engine::Ref<Engine::SceneObject> holder;
    Engine::TemplateRef<MissionUI> missionUIPrefab;
    // Canvas units between entries: boxes sit in a row centred in `holder`,
    // lines stack down from its top. A row wider than `holder` is shrunk to fit.
    float spacing = 16.0f;

    void Start() override;
    void OnDestroy() override;

    MissionUI* Entry(BotType botType) const;
    // The entries in the order they were laid out.
    const std::vector<Engine::Ref<MissionUI>>& Entries() const { return _ordered; }

private:
    void CreateEntries(const Controls::MissionsSystem& missions);
    MissionUI* CreateEntry(BotType botType, int totalCount, const Controls::MissionsSystem& missions);
    void LayOut();
    void OnProgressUpdate(BotType botType, int count, int totalCount);
    void StopListening();

    std::map<BotType, Engine::Ref<MissionUI>> _missionsUI;
    std::vector<Engine::Ref<MissionUI>> _ordered;
    Engine::Ref<Controls::MissionsSystem> _listened;
};
} // namespace UI
