/*
 * Checks which template objects the attackable check reports, and with what words. The first test
 * feeds small templates straight to the check through Problems, one per table row, varying path,
 * tag and components. The second writes a tiny content folder to disk and runs the full validation
 * with the game's checks, which shows that the check is part of it. Templates are only parsed
 * here, never instantiated, so no world is needed.
 */
#include "game/combat/AttackableContentCheck.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentValidator.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "game/GameTypes.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
class AttackableContentCheckTest : public ::testing::Test
{
protected:
    // Both tests use this global registry: Problems when it parses, the second test when it hands
    // the registry to ValidateContent.
    AttackableContentCheckTest()
    {
        Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
        RegisterGameTypes(Engine::TypeRegistry::Global());
    }

    // What the check says of one object with these components and this tag,
    // written at `path`.
    std::vector<std::string> Problems(const std::string& path, const std::string& tag,
                                      const std::string& components)
    {
        // The components are spliced into the array as raw JSON, so several must be joined by
        // commas, as in Solid + "," + Stone. The tested object is the child, which is why reports
        // name it "Shed/Wall".
        auto parsed = content.ParseTemplate(R"({"name": "Shed", "children": [{"name": "Wall", "tag": ")" +
                                                tag + R"(", "components": [)" + components + "]}]}",
                                            path);
        // A template that does not parse gives an empty list, which looks like "nothing wrong";
        // this expectation still fails the test then.
        EXPECT_NE(parsed, nullptr) << components;
        Engine::ContentErrors errors;
        if (parsed)
            Entities::AttackableContentCheck::Check(*parsed, errors);
        std::vector<std::string> texts;
        for (const auto& e : errors)
            texts.push_back(e.ToString());
        return texts;
    }

    Engine::ContentDatabase content{LONGSHOT_CONTENT_DIR};
};

constexpr const char* Solid = R"({"type": "BoxCollider"})";
constexpr const char* Trigger = R"({"type": "BoxCollider", "fields": {"isTrigger": true}})";
constexpr const char* Stone = R"({"type": "WorldAttackable", "fields": {"attackedFX": "StoneShoot"}})";

TEST_F(AttackableContentCheckTest, NamesEveryHittableObjectAShotCannotReach)
{
    struct Case
    {
        const char* path;
        std::string tag;
        std::string components;
        const char* says; // empty: nothing wrong
    };
    // Case::path points into these strings, so they have to outlive the loop. No such files are
    // read: the path is only the name the parsed text goes by.
    const std::string scenery = "templates/scenery/Test/Shed.json", prop = "templates/props/Shed.json";
    for (const Case& c : {
             // The path matters as well as the object: an untagged solid box is reported under
             // templates/scenery but passes under templates/props. A trigger does not count as a
             // solid collider, and the last row shows that an Attackable component receives hits
             // just as WorldAttackable does.
             Case{scenery.c_str(), "Attackable", std::string(Solid) + "," + Stone, ""},
             Case{scenery.c_str(), "Untagged", Solid, "shows no impact"},
             Case{scenery.c_str(), "Untagged", Trigger, ""},
             Case{prop.c_str(), "Untagged", Solid, ""},
             Case{prop.c_str(), "Untagged", std::string(Solid) + "," + Stone, "not tagged \"Attackable\""},
             Case{prop.c_str(), "Attackable", Stone, "no solid collider"},
             Case{prop.c_str(), "Attackable", std::string(Trigger) + "," + Stone, "no solid collider"},
             Case{prop.c_str(), "Attackable", Solid, "nothing receives the hit"},
             Case{prop.c_str(), "Attackable", std::string(Solid) + R"(, {"type": "Attackable"})", ""},
         })
    {
        const auto problems = Problems(c.path, c.tag, c.components);
        if (std::string(c.says).empty())
        {
            // The streamed message is evaluated only when the expectation fails, so problems[0] is
            // not read from an empty list.
            EXPECT_TRUE(problems.empty())
                << c.path << " " << c.tag << " " << c.components << ": " << problems[0];
            continue;
        }
        // Exactly one report per faulty object: Stone without a collider gives "no solid collider"
        // and nothing more.
        ASSERT_EQ(problems.size(), 1u) << c.path << " " << c.tag << " " << c.components;
        EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(std::string(c.path) + ": "), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("\"Shed/Wall\""), std::string::npos) << problems[0];
    }
}

// `longshot validate` runs the game's checks: a scenery piece left without
// its effect fails validation, naming the file and the object.
TEST_F(AttackableContentCheckTest, ValidationReportsSceneryWithoutAnImpact)
{
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("longshot-check-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The folders come first because ofstream does not create them.
    std::filesystem::create_directories(folder / "templates/scenery/Test");
    std::filesystem::create_directories(folder / "scenes");
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // validation reads them.
    std::ofstream(folder / "build.json") << R"({"scenes": ["Main"]})";
    std::ofstream(folder / "scenes/Main.json") << R"({"objects": []})";
    std::ofstream(folder / "templates/scenery/Test/Shed.json")
        << R"({"name": "Shed", "children": [{"name": "Wall", "components": [{"type": "BoxCollider"}]}]})";
    const auto errors = Engine::ValidateContent(folder, Engine::TypeRegistry::Global(), GameContentChecks());
    // Removed before the assertions, so a failing one does not leave the folder behind.
    std::filesystem::remove_all(folder);
    std::string found;
    for (const auto& error : errors)
        found += error.ToString() + "\n";
    // The build list and scene are there so that the shed's wall is the only thing left to report.
    ASSERT_EQ(errors.size(), 1u) << found;
    // The file is given relative to the content folder, not as a full path.
    EXPECT_EQ(errors[0].file, "templates/scenery/Test/Shed.json");
    EXPECT_NE(errors[0].message.find("\"Shed/Wall\": a shot into it shows no impact"), std::string::npos)
        << errors[0].message;
}
} // namespace
