/*
 * Loads small JSON files from a temporary content directory and checks what the database and the
 * validator read, share, refuse and report. The ContentDatabaseTest cases write files through a
 * ContentDir, take a database from it and load by path; problems show as a null result plus
 * entries in Errors(). The ContentValidatorTest cases skip the database and hand a directory to
 * ValidateContent, which returns its errors directly. Expected errors are compared as full texts
 * in reporting order, so a change of wording or of visiting order fails here too.
 */
#include "engine/content/ContentDatabase.h"

#include "engine/content/ContentValidator.h"
#include "engine/content/Template.h"
#include "tests/engine/content/ContentFixture.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace
{
using ContentFixture::Catalogue;
using ContentFixture::Gun;
using ContentFixture::Item;

// The cast is unchecked, so T has to be the type the JSON names at that index. An index past the
// end throws from at(), which fails the test.
template <typename T> const T& Prototype(const Engine::Template& t, std::size_t index = 0)
{
    return *static_cast<const T*>(t.Components().at(index).prototype.get());
}

TEST(ContentDatabaseTest, ReadsEveryFieldKind)
{
    ContentDir dir;
    // The colour is a list of four numbers here, while the tints below use hash text, so both
    // spellings of a vec4 are read.
    dir.Write("items/rope.json",
              R"({"type": "Item", "fields": {"title": "Rope", "cost": 3, "colour": [0, 0.5, 1, 1]}})");
    // The two Guns give their item in different ways, first as a path and then as an object
    // written in place.
    dir.Write("t.json", R"({"components": [
        {"type": "Gun", "fields": {"item": "items/rope.json", "spread": {"y": 2}, "offset": [1, 2, 3],
                                   "tint": "#FF000080", "aim": [0, 90, 0], "area": {"x": 1, "width": 4},
                                   "automatic": true, "label": "long"}},
        {"type": "Gun", "fields": {"item": {"title": "Inline", "cost": 9}, "tint": "#00ff00", "area": [1, 2, 3, 4]}},
        {"type": "BossHealth", "fields": {"health": 500, "rage": 2, "stats": {"team": "Blue", "drops": [4, 5]}}}]})");
    auto database = dir.Database();
    auto t = database->LoadTemplate("t.json");
    ASSERT_NE(t, nullptr) << ::testing::PrintToString(ErrorTexts(database->Errors()));

    const Gun& gun = Prototype<Gun>(*t, 0);
    ASSERT_NE(gun.item, nullptr);
    EXPECT_EQ(gun.item->title, "Rope");
    EXPECT_EQ(gun.item->cost, 3);
    EXPECT_EQ(gun.item->colour, glm::vec4(0, 0.5f, 1, 1));
    // Only y was written, so x keeps its default of 0.
    EXPECT_EQ(gun.spread, glm::vec2(0, 2));
    EXPECT_EQ(gun.offset, glm::vec3(1, 2, 3));
    EXPECT_NEAR(gun.tint.x, 1.0f, 1e-6f);
    EXPECT_NEAR(gun.tint.y, 0.0f, 1e-6f);
    // The last two digits are alpha: hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(gun.tint.w, 128.0f / 255.0f, 1e-6f);
    // Yaw 90 turns forward (+z) to the right (+x).
    const glm::vec3 forward = gun.aim * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    // x and width were given by name; y and height were left out and stay 0.
    EXPECT_EQ(gun.area, (Engine::Rect{1, 0, 4, 0}));
    EXPECT_TRUE(gun.automatic);
    EXPECT_EQ(gun.label, "long");

    const Gun& inlineGun = Prototype<Gun>(*t, 1);
    ASSERT_NE(inlineGun.item, nullptr);
    EXPECT_EQ(inlineGun.item->title, "Inline");
    // Six digits carry no alpha, so it reads as 1.
    EXPECT_EQ(inlineGun.tint, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(inlineGun.area, (Engine::Rect{1, 2, 3, 4}));

    // health and stats come from the base type and rage from the derived one, yet the JSON writes
    // them side by side in one fields object.
    const auto& boss = Prototype<ContentFixture::BossHealth>(*t, 2);
    EXPECT_FLOAT_EQ(boss.health, 500.0f);
    EXPECT_FLOAT_EQ(boss.rage, 2.0f);
    EXPECT_EQ(boss.stats.team, ContentFixture::Team::Blue);
    EXPECT_EQ(boss.stats.drops, (std::vector<int>{4, 5}));
}

TEST(ContentDatabaseTest, DataAssetIsLoadedOnceAndSharedByEveryUser)
{
    ContentDir dir;
    dir.Write("items/rope.json", R"({"type": "Item", "fields": {"title": "Rope"}})");
    // The second path has a redundant "./" step. Both spellings have to lead to one cached asset,
    // not two equal ones.
    dir.Write("shop.json",
              R"({"type": "Catalogue", "fields": {"items": ["items/rope.json", "items/./rope.json"]}})");
    dir.Write("t.json", R"({"components": [{"type": "Gun", "fields": {"item": "items/rope.json"}}]})");
    auto database = dir.Database();

    auto shop = database->LoadAsset<Catalogue>("shop.json");
    auto t = database->LoadTemplate("t.json");
    auto rope = database->LoadAsset<Item>("items/rope.json");
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(shop->items.size(), 2u);
    // These compare pointers, so an equal but separate copy of the item would fail.
    EXPECT_EQ(shop->items[0], rope);
    EXPECT_EQ(shop->items[1], rope);
    EXPECT_EQ(Prototype<Gun>(*t).item, rope);
    // A change at run time is seen by every holder.
    rope->title = "Frayed rope";
    EXPECT_EQ(shop->items[0]->title, "Frayed rope");
    EXPECT_EQ(database->LoadAsset<Item>("items/rope.json")->title, "Frayed rope");
}

TEST(ContentDatabaseTest, AssetRequestedAsTheWrongTypeIsRefused)
{
    ContentDir dir;
    dir.Write("items/rope.json", R"({"type": "Item", "fields": {}})");
    auto database = dir.Database();
    // The wrong type is asked for first, to show that the refusal does not stop the correct
    // request after it.
    EXPECT_EQ(database->LoadAsset<Catalogue>("items/rope.json"), nullptr);
    EXPECT_NE(database->LoadAsset<Item>("items/rope.json"), nullptr);
    // The request came from code and not from a file, so the error stands under "(content)". The
    // correct request adds no second entry.
    EXPECT_EQ(
        ErrorTexts(database->Errors()),
        std::vector<std::string>{
            R"((content): (root): expected an asset of type Catalogue, "items/rope.json" is of type Item)"});
}

TEST(ContentValidatorTest, ReportsEveryErrorOfTheTreeAtOnce)
{
    ContentDir dir;
    // "Main" has a file and "Gone" has none; the missing one is reported under the path it would
    // have had.
    dir.Write("build.json", R"({"scenes": ["Main", "Gone"]})");
    dir.Write("scenes/Main.json", R"({"objects": [{"name": "Player", "layer": "Nowhere"}]})");
    dir.Write("templates/bad.json", R"({"name": "Bad", "components": [{"type": "Nope"}]})");
    dir.Write("templates/good.json", R"({"name": "Good", "components": [{"type": "Health"}]})");
    dir.Write("data/item.json", R"({"type": "Item", "fields": {"cost": 1.5}})");
    dir.Write("data/what.json", R"({"type": "Whatever", "fields": {}})");
    // This file has no type and no known keys. No error is expected for it, so validation has to
    // pass over toolkit/.
    dir.Write("toolkit/keys.sample.json", R"({"adKey": "not ours to check"})");

    // Scenes come first in build order, then data/, then templates/. good.json adds nothing, and
    // the early errors do not stop the later files from being checked.
    EXPECT_EQ(ErrorTexts(Engine::ValidateContent(dir.Path())),
              (std::vector<std::string>{
                  R"(scenes/Main.json: /objects/0/layer: unknown layer "Nowhere")",
                  R"(scenes/Gone.json: (root): scene "Gone": asset "scenes/Gone.json" does not exist)",
                  "data/item.json: /fields/cost: expected a whole number, found a number",
                  R"(data/what.json: /type: unknown asset type "Whatever")",
                  R"(templates/bad.json: /components/0/type: unknown component type "Nope")",
              }));
}

TEST(ContentValidatorTest, MissingBuildListOrDirectoryIsAnError)
{
    ContentDir dir;
    // The directory exists but is empty, so the build list is what is missed.
    EXPECT_EQ(ErrorTexts(Engine::ValidateContent(dir.Path())),
              std::vector<std::string>{R"(build.json: (root): asset "build.json" does not exist)"});
    // Only the number of errors is fixed here, not the text for a missing directory.
    EXPECT_EQ(Engine::ValidateContent(dir.Path() / "absent").size(), 1u);
}
} // namespace
