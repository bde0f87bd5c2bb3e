/*
 * Runs the content validator over the shipped content tree and over damaged copies of it, and
 * compares the error texts that come back. Every check goes through ErrorsIn, which registers the
 * engine's and the game's types before validating. A damaged case builds an EditedContent, changes
 * JSON files inside that copy, and validates the copy's folder instead of the shipped one. The
 * copy lives as long as its object, so validation has to finish before the object goes out of
 * scope.
 */
#include "engine/content/ContentValidator.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/TypeRegistry.h"
#include "game/GameTypes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Errors become strings, so an empty vector means valid content and the tests can match on parts
// of a message.
std::vector<std::string> ErrorsIn(const fs::path& content)
{
    // ErrorsIn runs several times in one process against the same global registry, so registration
    // has to tolerate repeats.
    Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
    RegisterGameTypes(Engine::TypeRegistry::Global());
    std::vector<std::string> errors;
    for (const auto& error :
         Engine::ValidateContent(content, Engine::TypeRegistry::Global(), GameContentChecks()))
        errors.push_back(error.ToString());
    return errors;
}

// The content the game ships must pass the same check the program runs
// before play, with every type the program registers.
TEST(ShippedContentTest, WholeContentTreeIsValid)
{
    EXPECT_EQ(ErrorsIn(LONGSHOT_CONTENT_DIR), std::vector<std::string>{});
}

// A scratch copy of the shipped content with one file edited.
class EditedContent
{
public:
    EditedContent()
    {
        // mkdtemp overwrites the six X characters in place, which is why the pattern is a writable
        // string.
        std::string pattern = (fs::temp_directory_path() / "longshot-content-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            _root = pattern;
        fs::copy(LONGSHOT_CONTENT_DIR, Dir(), fs::copy_options::recursive);
    }
    ~EditedContent()
    {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    // Two copies would share one folder, and the first destructor to run would delete it under the
    // other.
    EditedContent(const EditedContent&) = delete;
    EditedContent& operator=(const EditedContent&) = delete;

    fs::path Dir() const { return _root / "content"; }
    void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) const
    {
        // The reading stream is a temporary that closes at the end of its statement, before the
        // writing stream truncates the same file.
        nlohmann::json json;
        std::ifstream(Dir() / file) >> json;
        change(json);
        std::ofstream(Dir() / file) << json.dump(1);
    }

private:
    fs::path _root;
};

// Returns a reference into the given scene, so erasing or assigning through it changes the
// document that Edit writes back.
nlohmann::json& GameControlFields(nlohmann::json& scene)
{
    for (auto& object : scene["objects"])
        if (object.contains("components"))
            for (auto& component : object["components"])
                if (component.value("type", "") == "GameControl")
                    return component["fields"];
    throw std::runtime_error("the main scene has no game controller");
}

struct LeftOutCase
{
    const char* name;
    std::function<void(const EditedContent&)> edit;
    // Matched as a substring of a single reported error, so it may leave out the file path.
    const char* error;
};

// What a content author could leave out or get wrong is caught before play.
TEST(ShippedContentTest, ValidationCatchesWhatAnAuthorLeftOut)
{
    const std::vector<LeftOutCase> cases = {
        {"a required template left out of the scene",
         [](const EditedContent& content) {
             content.Edit("scenes/Main.json",
                          [](auto& scene) { GameControlFields(scene).erase("chestRoomPrefab"); });
         },
         R"(scenes/Main.json: (root): object "GameControl": GameControl.chestRoomPrefab must be set)"},
        {"a required reference left out of the scene",
         [](const EditedContent& content)
         { content.Edit("scenes/Main.json", [](auto& scene) { GameControlFields(scene).erase("player"); }); },
         R"(object "GameControl": GameControl.player must be set)"},
        {"two screen templates with one key",
         [](const EditedContent& content)
         {
             fs::copy_file(content.Dir() / "ui/screens/Ingame.json",
                           content.Dir() / "ui/screens/StandIn.json");
             content.Edit("ui/ViewsStorage.json", [](auto& storage)
                          { storage["fields"]["animatorScreens"].push_back("ui/screens/StandIn.json"); });
         },
         R"("ui/screens/StandIn.json" has the screen key "Ingame" of "ui/screens/Ingame.json")"},
    };
    for (const LeftOutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy, so edits don't add up from one case to the next.
        EditedContent content;
        c.edit(content);
        EXPECT_THAT(ErrorsIn(content.Dir()), ::testing::Contains(::testing::HasSubstr(c.error)));
    }
}

// Erasing the same field is an error in the cases above; here the key stays with a null value, and
// the two error lists must be identical.
TEST(ShippedContentTest, ARequiredFieldWrittenAsNullIsLeftEmptyOnPurpose)
{
    EditedContent content;
    content.Edit("scenes/Main.json",
                 [](auto& scene) { GameControlFields(scene)["chestRoomPrefab"] = nullptr; });
    // Nothing beyond what the shipped content reports itself.
    EXPECT_EQ(ErrorsIn(content.Dir()), ErrorsIn(LONGSHOT_CONTENT_DIR));
}
} // namespace
