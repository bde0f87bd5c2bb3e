/*
 * Feeds templates to the loader and checks the errors it reports, its cache and the node list it
 * builds. A table of faulty templates drives one parameterised test, where each row gives the
 * files to write and the error texts to expect. The separate tests cover what a row cannot
 * express: repeated requests, several templates sharing broken files, very deep nesting, a
 * symbolic link, and the layout of a nested template that loads well.
 */
#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "tests/engine/content/ContentFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
// One row of the table. The name becomes part of the test's name, so it has to be unique and may
// hold only letters, digits and underscores.
struct ErrorCase
{
    const char* name;
    // Maps a path inside the content directory to the text written there.
    std::map<std::string, std::string> files; // besides t.json
    std::string templateText;                 // t.json
    std::vector<std::string> expected;        // exact texts, or one prefix when prefixOnly
    bool prefixOnly = false;
};

// A child with a Health, pasted into a row's children list so that its path "Child" resolves.
const std::string kHealthChild = R"({"name": "Child", "components": [{"type": "Health"}]})";

// The expected texts have the form "file: pointer: message", where the pointer is the JSON path to
// the faulty value, or (root) for the file as a whole. Where several errors are listed, their
// order counts. A new kind of error needs only a new row here.
std::vector<ErrorCase> ErrorCases()
{
    // Pointers go down to the innermost faulty value and count list positions from zero, so drops
    // [1, 1.5] fails at drops/1. A missing file is reported where t.json names it, but a fault
    // inside a referenced file is reported under that file's own name. 1e39 fits a double but not
    // a float, whose largest value is about 3.4e38, so the field is refused. 3E299999 does not fit
    // a double either, so the whole parse fails at (root).
    return {
        {"UnknownComponent",
         {},
         R"({"components": [{"type": "Nope"}]})",
         {R"(t.json: /components/0/type: unknown component type "Nope")"}},
        {"TransformAsComponent",
         {},
         R"({"components": [{"type": "Transform"}]})",
         {R"(t.json: /components/0/type: the transform is written as "transform" on the object, not as a component)"}},
        {"UnknownField",
         {},
         R"({"components": [{"type": "Health", "fields": {"helth": 1}}]})",
         {R"(t.json: /components/0/fields/helth: unknown field "helth" of Health)"}},
        {"UnknownFieldInRecord",
         {},
         R"({"components": [{"type": "Health", "fields": {"stats": {"armor": 1}}}]})",
         {R"(t.json: /components/0/fields/stats/armor: unknown field "armor" of Stats)"}},
        {"WrongType",
         {},
         R"({"components": [{"type": "Health", "fields": {"health": "lots"}}]})",
         {"t.json: /components/0/fields/health: expected a number, found a string"}},
        {"FractionForWholeNumber",
         {},
         R"({"components": [{"type": "Health", "fields": {"stats": {"drops": [1, 1.5]}}}]})",
         {"t.json: /components/0/fields/stats/drops/1: expected a whole number, found a number"}},
        {"UnknownEnumName",
         {},
         R"({"components": [{"type": "Health", "fields": {"stats": {"team": "Green"}}}]})",
         {R"(t.json: /components/0/fields/stats/team: unknown Team name "Green" (expected one of Red, Blue))"}},
        {"EnumWrittenAsNumber",
         {},
         R"({"components": [{"type": "Health", "fields": {"stats": {"team": 1}}}]})",
         {"t.json: /components/0/fields/stats/team: expected one of the Team names (Red, Blue), found a "
          "number"}},
        {"RecordWrittenAsNumber",
         {},
         R"({"components": [{"type": "Health", "fields": {"stats": 5}}]})",
         {"t.json: /components/0/fields/stats: expected an object of Stats fields, found a number"}},
        {"ReferenceWrittenAsNumber",
         {},
         R"({"components": [{"type": "Pointer", "fields": {"target": 5}}]})",
         {R"(t.json: /components/0/fields/target: expected a reference {"ref": "path/from/root"} of type SceneObject, found a number)"}},
        {"BadColour",
         {},
         R"({"components": [{"type": "Gun", "fields": {"tint": "#12345"}}]})",
         {R"(t.json: /components/0/fields/tint: expected a colour "#RRGGBB" or "#RRGGBBAA", found "#12345")"}},
        {"WrongVectorLength",
         {},
         R"({"components": [{"type": "Gun", "fields": {"offset": [1, 2]}}]})",
         {"t.json: /components/0/fields/offset: expected a list of 3 numbers [x, y, z], found a list"}},
        {"DanglingReference",
         {},
         R"({"components": [{"type": "Pointer", "fields": {"target": {"ref": "Rig/Head"}}}],
             "children": [{"name": "Rig"}]})",
         {R"(t.json: /components/0/fields/target: reference "Rig/Head" names no object in the template)"}},
        {"ReferenceToMissingComponent",
         {},
         R"({"components": [{"type": "Pointer", "fields": {"health": {"ref": "Rig"}}}], "children": [{"name": "Rig"}]})",
         {R"(t.json: /components/0/fields/health: object "Rig" has no Health component)"}},
        {"DanglingReferenceInList",
         {},
         R"({"components": [{"type": "Pointer", "fields": {"links": [{"object": {"ref": "Child"}}, {"object": {"ref": "Gone"}}]}}],
             "children": [)" +
             kHealthChild + "]}",
         {R"(t.json: /components/0/fields/links/1/object: reference "Gone" names no object in the template)"}},
        {"MissingAsset",
         {},
         R"({"components": [{"type": "Gun", "fields": {"item": "items/none.json"}}]})",
         {R"(t.json: /components/0/fields/item: asset "items/none.json" does not exist)"}},
        {"PathLeavingContent",
         {},
         R"({"components": [{"type": "Gun", "fields": {"item": "items/../../outside.json"}}]})",
         {R"(t.json: /components/0/fields/item: asset path "items/../../outside.json" leaves the content directory)"}},
        {"AbsolutePath",
         {},
         R"({"components": [{"type": "Gun", "fields": {"item": "/etc/hostname"}}]})",
         {R"(t.json: /components/0/fields/item: asset path "/etc/hostname" leaves the content directory)"}},
        {"AssetOfAnotherType",
         {{"items/all.json", R"({"type": "Catalogue", "fields": {}})"}},
         R"({"components": [{"type": "Gun", "fields": {"item": "items/all.json"}}]})",
         {R"(t.json: /components/0/fields/item: expected an asset of type Item, "items/all.json" is of type Catalogue)"}},
        {"ErrorInsideReferencedAsset",
         {{"items/rope.json", R"({"type": "Item", "fields": {"cost": "cheap"}})"}},
         R"({"components": [{"type": "Gun", "fields": {"item": "items/rope.json"}}]})",
         {"items/rope.json: /fields/cost: expected a whole number, found a string"}},
        {"TemplateWithoutRootComponent",
         {{"bullet.json", R"({"name": "Bullet"})"}},
         R"({"components": [{"type": "Gun", "fields": {"bullet": "bullet.json"}}]})",
         {R"(t.json: /components/0/fields/bullet: template "bullet.json" has no Health component on its root)"}},
        {"UnknownLayer", {}, R"({"layer": "Nowhere"})", {R"(t.json: /layer: unknown layer "Nowhere")"}},
        {"UnknownObjectKey",
         {},
         R"({"colour": "#fff"})",
         {R"(t.json: /colour: unknown key "colour" (expected name, tag, layer, active, transform, components, children, template))"}},
        {"NestedTemplateIncludingItself",
         {},
         R"({"children": [{"template": "t.json"}]})",
         {R"(t.json: /children/0/template: template "t.json" includes itself)"}},
        {"OverrideOfMissingComponent",
         {{"enemy.json", R"({"name": "Enemy", "children": [{"name": "Head"}]})"}},
         R"({"children": [{"template": "enemy.json", "overrides": {"Head": {"Health": {"health": 1}}}}]})",
         {R"(t.json: /children/0/overrides/Head/Health: object "Head" has no Health component to override)"}},
        {"OverrideOfMissingPath",
         {{"enemy.json", R"({"name": "Enemy"})"}},
         R"({"children": [{"template": "enemy.json", "overrides": {"Legs": {"active": false}}}]})",
         {R"(t.json: /children/0/overrides/Legs: override path "Legs" names no object in the nested template)"}},
        {"ErrorsCollectedTogether",
         {},
         R"({"layer": "Nowhere", "components": [{"type": "Nope"}, {"type": "Health", "fields": {"health": true}}]})",
         {R"(t.json: /layer: unknown layer "Nowhere")",
          R"(t.json: /components/0/type: unknown component type "Nope")",
          "t.json: /components/1/fields/health: expected a number, found a boolean"}},
        {"NumberBeyondSinglePrecision",
         {},
         R"({"components": [{"type": "Health", "fields": {"health": 1e39}}]})",
         {"t.json: /components/0/fields/health: 1e+39 is out of range for a number"}},
        {"InvalidJson", {}, R"({"name": "Half)", {"t.json: (root): invalid JSON: parse error"}, true},
        // The parser reports numbers it cannot hold with another exception type.
        {"NumberBeyondDoublePrecision",
         {},
         R"({"name": 3E299999})",
         {"t.json: (root): invalid JSON: number overflow"},
         true},
    };
}

// Adds nothing to the gtest base; it gives the parameterised test its name and its parameter type.
class TemplateLoaderErrorTest : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(TemplateLoaderErrorTest, ReportsFilePointerAndExpectation)
{
    const ErrorCase& c = GetParam();
    ContentDir dir;
    for (const auto& [path, text] : c.files)
        dir.Write(path, text);
    // Written after the extra files, so a row that also listed t.json there would be overwritten.
    dir.Write("t.json", c.templateText);
    auto database = dir.Database();

    // One error anywhere is enough for the whole load to give null; no partly built template is
    // returned.
    EXPECT_EQ(database->LoadTemplate("t.json"), nullptr);
    const auto texts = ErrorTexts(database->Errors());
    if (c.prefixOnly)
    {
        // Stops the test when there is no error, before texts[0] would read from an empty list.
        ASSERT_EQ(texts.size(), 1u);
        // The rest of the message comes from the JSON parser, so only the beginning is compared.
        EXPECT_THAT(texts[0], ::testing::StartsWith(c.expected[0]));
    }
    else
    {
        // Compares the whole list, so an extra follow-up error fails as much as a missing one.
        EXPECT_EQ(texts, c.expected);
    }
}

// Uses the row's name in place of a number, so a failure reads as .../UnknownLayer and one row can
// be run by itself.
INSTANTIATE_TEST_SUITE_P(Content, TemplateLoaderErrorTest, ::testing::ValuesIn(ErrorCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateLoaderTest, FailedLoadIsLoggedOnceAndRemembered)
{
    ContentDir dir;
    dir.Write("t.json", R"({"components": [{"type": "Nope"}]})");
    // Logging is off by default in ContentDir, and this test counts log lines.
    auto database = dir.Database(true);
    // Set up before the first load, so the line that load writes is captured.
    Engine::LogCapture logs;
    EXPECT_EQ(database->LoadTemplate("t.json"), nullptr);
    EXPECT_EQ(database->LoadTemplate("t.json"), nullptr);
    // The second request also returns null but adds no line, because the failure was remembered.
    EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error,
                              R"(t.json: /components/0/type: unknown component type "Nope")"));
}

TEST(TemplateLoaderTest, EveryUserOfABrokenFileFails)
{
    ContentDir dir;
    dir.Write("items/rope.json", R"({"type": "Item", "fields": {"cost": "cheap"}})");
    dir.Write("enemy.json", R"({"name": "Enemy", "components": [{"type": "Nope"}]})");
    // Both templates use the same broken asset and the same broken nested template, so the second
    // one meets failures that are already known.
    for (const char* name : {"a.json", "b.json"})
        dir.Write(name, R"({"components": [{"type": "Gun", "fields": {"item": "items/rope.json"}}],
                            "children": [{"template": "enemy.json"}]})");
    auto database = dir.Database();

    EXPECT_EQ(database->LoadTemplate("a.json"), nullptr);
    EXPECT_EQ(database->LoadTemplate("b.json"), nullptr);
    // The first load finds the real faults and reports them under the broken files' names, with no
    // entry for a.json. The second does not repeat them: it says at each place in b.json that the
    // file used there has errors. Without those two entries b.json would fail with no reason
    // given.
    EXPECT_EQ(ErrorTexts(database->Errors()),
              (std::vector<std::string>{
                  "items/rope.json: /fields/cost: expected a whole number, found a string",
                  R"(enemy.json: /components/0/type: unknown component type "Nope")",
                  R"(b.json: /components/0/fields/item: asset "items/rope.json" has errors)",
                  R"(b.json: /children/0/template: template "enemy.json" has errors)",
              }));
}

TEST(TemplateLoaderTest, TooDeepATreeIsAnErrorNotACrash)
{
    // Builds 300 objects inside one another with an empty one in the middle, 301 levels in all and
    // so well past the limit of 256.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += R"({"children": [)";
    text += "{}";
    // Closes the list and the object of each level, so the text is valid JSON and depth is its
    // only fault.
    for (int i = 0; i < 300; ++i)
        text += "]}";
    ContentDir dir;
    dir.Write("t.json", text);
    auto database = dir.Database();
    EXPECT_EQ(database->LoadTemplate("t.json"), nullptr);
    // One error for the whole tree: loading stops at the limit and does not report each deeper
    // level.
    ASSERT_EQ(database->Errors().size(), 1u);
    // Checks the message alone, because the full text would carry a pointer hundreds of steps
    // long.
    EXPECT_EQ(database->Errors()[0].message, "objects are nested deeper than 256 levels");
}

TEST(TemplateLoaderTest, SymbolicLinkOutOfTheDirectoryIsRefused)
{
    // A second temporary directory stands for a place outside the content root. It is declared
    // first, so it is destroyed last.
    ContentDir outside;
    // The file is a valid Item, so it can be refused only because of where it lies.
    outside.Write("secret.json", R"({"type": "Item", "fields": {"title": "x"}})");
    ContentDir dir;
    // The name link.json has no ".." in it, so looking at the path text is not enough; the link
    // has to be followed to see where it ends.
    std::filesystem::create_symlink(outside.Path() / "secret.json", dir.Path() / "link.json");
    dir.Write("t.json", R"({"components": [{"type": "Gun", "fields": {"item": "link.json"}}]})");
    auto database = dir.Database();

    EXPECT_EQ(database->LoadTemplate("t.json"), nullptr);
    // The text names the path as written in t.json and not the link's target.
    EXPECT_EQ(
        ErrorTexts(database->Errors()),
        std::vector<std::string>{
            R"(t.json: /components/0/fields/item: asset path "link.json" leaves the content directory)"});
}

TEST(TemplateLoaderTest, ParsedOnceAndServedFromTheCache)
{
    ContentDir dir;
    dir.Write("t.json", R"({"name": "Crate", "components": [{"type": "Health"}]})");
    auto database = dir.Database();
    auto first = database->LoadTemplate("t.json");
    ASSERT_NE(first, nullptr);
    // Gone from disk: a second request must not read it again.
    dir.Remove("t.json");
    // The path is also spelled differently, so it has to be reduced to the same cache key. Equal
    // pointers mean the very same template and not a second parse.
    EXPECT_EQ(database->LoadTemplate("./t.json"), first);
    // A failed read of the removed file would have left an error here.
    EXPECT_TRUE(database->Errors().empty());
}

TEST(TemplateLoaderTest, FlattensNestedTemplatesParentsFirst)
{
    ContentDir dir;
    // The layer is given as a number here, which is accepted as well as a name.
    dir.Write("enemy.json", R"({"name": "Enemy", "components": [{"type": "Health"}],
                                "children": [{"name": "Head", "layer": 5}]})");
    // The nested template gets a new name and one more child next to its own Head.
    dir.Write("t.json", R"({"name": "Squad", "children": [{"template": "enemy.json", "name": "Leader",
                            "children": [{"name": "Flag"}]}]})");
    auto database = dir.Database();
    auto squad = database->LoadTemplate("t.json");
    ASSERT_NE(squad, nullptr) << ::testing::PrintToString(ErrorTexts(database->Errors()));

    std::vector<std::pair<std::string, int>> nodes;
    // A node's parent is an index into this same list, and -1 marks the root.
    for (const auto& node : squad->Nodes())
        nodes.emplace_back(node.name, node.parent);
    // Each parent stands before its children, so one forward pass over the list finds every parent
    // already made. Enemy appears once, renamed Leader, at index 1. Its own child Head comes
    // before the added Flag, and both have parent 1.
    EXPECT_EQ(nodes, (std::vector<std::pair<std::string, int>>{
                         {"Squad", -1}, {"Leader", 0}, {"Head", 1}, {"Flag", 1}}));
    EXPECT_EQ(squad->Nodes()[2].layer, 5);
    ASSERT_EQ(squad->Components().size(), 1u);
    // In enemy.json alone the Health belongs to the root, node 0. Inside the squad that root is
    // node 1, so component indices have to shift along with the nodes.
    EXPECT_EQ(squad->Components()[0].node, 1);
}
} // namespace
