/*
 * Checks the lookup of a mission icon by kind of bot, first on a list made by hand and then on the
 * shipped missions file. Only the second test needs the type registry, which must be filled before
 * the content database loads the asset.
 */
#include "game/progression/MissionsData.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/TypeRegistry.h"
#include "game/GameTypes.h"

#include <gtest/gtest.h>

namespace
{
using SO::MissionsData;

TEST(MissionsDataTest, AnIconIsTheFirstOfItsKindAndNoneWhenTheKindIsMissing)
{
    MissionsData data;
    // Enemy appears twice to show the lookup order: skull must win over other. Citizen is left out
    // and must give an empty icon.
    data.missionsData = {{BotType::Enemy, "skull"}, {BotType::Boss, "star"}, {BotType::Enemy, "other"}};
    struct Case
    {
        BotType type;
        const char* icon;
    };
    const Case cases[] = {{BotType::Enemy, "skull"}, {BotType::Boss, "star"}, {BotType::Citizen, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(data.GetIcon(c.type), c.icon) << static_cast<int>(c.type);
}

// The mission widgets and the level previews show one icon per kind; a
// missing one would leave a blank mission on screen.
TEST(MissionsDataTest, TheShippedIconsCoverEveryKindOfBot)
{
    Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
    RegisterGameTypes(Engine::TypeRegistry::Global());
    Engine::ContentDatabase content(LONGSHOT_CONTENT_DIR);
    auto data = content.LoadAsset<MissionsData>("levels/MissionsData.json");
    ASSERT_NE(data, nullptr);
    // The kinds are written out by hand, so a new one is covered only once it is added here.
    for (BotType type : {BotType::Enemy, BotType::Citizen, BotType::Suitcase, BotType::Boss})
        EXPECT_FALSE(data->GetIcon(type).empty()) << static_cast<int>(type);
}
} // namespace
