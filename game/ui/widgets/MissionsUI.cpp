/*
 * Builds a screen's list of mission entries and keeps it current. Start makes one entry per
 * mission from the template, lays them out and then subscribes to progress, which looks an entry
 * up by bot type and hands it the counts. Entries are held in a map for that lookup and in a
 * vector for the layout order. _listened remembers the system subscribed to, so teardown
 * unsubscribes from that one and not from whatever Instance holds by then.
 */
#include "game/ui/widgets/MissionsUI.h"

#include "engine/content/Instantiate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/GameLabels.h"
#include "game/progression/MissionsSystem.h"

#include <glm/common.hpp>

namespace UI
{
void MissionsUI::Describe(Engine::TypeBuilder<MissionsUI>& type)
{
    type.Name("MissionsUI")
        .Field("format", &MissionsUI::format)
        .Field("holder", &MissionsUI::holder)
        .Field("missionUIPrefab", &MissionsUI::missionUIPrefab)
        .Field("spacing", &MissionsUI::spacing);
}

void MissionsUI::Start()
{
    // A screen shown without a level (a menu preview, a test) has nothing to list.
    Controls::MissionsSystem* missions = Controls::MissionsSystem::Instance.Get();
    if (!missions)
        return;
    CreateEntries(*missions);
    missions->OnProgressUpdate.Subscribe(this, &MissionsUI::OnProgressUpdate);
    _listened = missions;
}

void MissionsUI::OnDestroy()
{
    StopListening();
}

void MissionsUI::StopListening()
{
    if (Controls::MissionsSystem* missions = _listened.Get())
        missions->OnProgressUpdate.Unsubscribe(this, &MissionsUI::OnProgressUpdate);
    _listened.Reset();
}

MissionUI* MissionsUI::Entry(BotType botType) const
{
    const auto found = _missionsUI.find(botType);
    // Null means the bot type has no entry here; OnProgressUpdate then ignores the report.
    return found == _missionsUI.end() ? nullptr : found->second.Get();
}

void MissionsUI::CreateEntries(const Controls::MissionsSystem& missions)
{
    if (!holder)
    {
        Engine::Log::Warning("MissionsUI '{}': no holder for the entries; missions not shown", GetName());
        return;
    }
    if (!missionUIPrefab)
    {
        Engine::Log::Warning("MissionsUI '{}': no entry template; missions not shown", GetName());
        return;
    }
    for (const Controls::Mission* mission : missions.MissionsInLevelOrder())
        CreateEntry(mission->botType, mission->count, missions);
    LayOut();
}

MissionUI* MissionsUI::CreateEntry(BotType botType, int totalCount, const Controls::MissionsSystem& missions)
{
    MissionUI* entry = Engine::Instantiate(GetEngine(), missionUIPrefab, &holder->GetTransform());
    if (!entry)
    {
        Engine::Log::Warning("MissionsUI '{}': the entry template made no MissionUI", GetName());
        return nullptr;
    }
    // The map keeps the last entry made for a bot type, while the vector keeps them all.
    _missionsUI[botType] = entry;
    _ordered.emplace_back(entry);
    static const std::string noIcon;
    const std::string& icon = missions.data ? missions.data->GetIcon(botType) : noIcon;
    if (format == MissionsUIFormat::WithDescription)
        entry->SetupWithDescription(icon, StaticData::GameLabels::GetMissionDescription(botType, totalCount),
                                    totalCount);
    else
        entry->SetupBox(icon, totalCount);
    return entry;
}

void MissionsUI::LayOut()
{
    const int count = static_cast<int>(_ordered.size());
    if (count == 0)
        return;
    const bool row = format == MissionsUIFormat::Box;
    const Engine::RectTransform* area = holder->GetComponent<Engine::RectTransform>();
    // Without a rectangle the room is zero, which the fit below takes as no limit.
    const glm::vec2 room = area ? area->GetLocalSize() : glm::vec2(0.0f);

    // The largest size on each axis sets the step, so entries of unequal size are still evenly
    // spaced.
    glm::vec2 entrySize{0.0f};
    for (const Engine::Ref<MissionUI>& entry : _ordered)
        if (const auto* rect = entry->GetComponent<Engine::RectTransform>())
            entrySize = glm::max(entrySize, rect->sizeDelta);
    const float step = (row ? entrySize.x : entrySize.y) + spacing;
    // There is no gap after the last entry, so one spacing comes off. Four boxes 100 wide with
    // spacing 16 give a step of 116 and a length of 448; in 224 units of room the fit is 0.5.
    const float length = step * static_cast<float>(count) - spacing;
    const float available = row ? room.x : room.y;
    const float fit = available > 0.0f && length > available ? available / length : 1.0f;

    for (int i = 0; i < count; ++i)
    {
        MissionUI& entry = *_ordered[static_cast<std::size_t>(i)];
        auto* rect = entry.GetComponent<Engine::RectTransform>();
        // An entry without a rectangle is not placed, but its slot stays empty because positions
        // follow the index.
        if (!rect)
            continue;
        if (row)
        {
            rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
            // Offsets are counted from the middle of the row: four entries sit at -1.5, -0.5, 0.5
            // and 1.5 steps, so with a step of 116 and a fit of 0.5 the first is at -87.
            rect->anchoredPosition = {
                (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * step * fit, 0.0f};
        }
        else
        {
            rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 1.0f};
            rect->anchoredPosition = {0.0f, -static_cast<float>(i) * step * fit};
        }
        // The same factor scales entries and positions, which keeps the gaps in proportion.
        entry.GetTransform().SetLocalScale({fit, fit, 1.0f});
    }
}

void MissionsUI::OnProgressUpdate(BotType botType, int count, int totalCount)
{
    if (MissionUI* entry = Entry(botType))
        entry->UpdateBox(count, totalCount);
}
} // namespace UI
