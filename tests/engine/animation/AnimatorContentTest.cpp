/*
 * Loads animators and constraints through the content database, as files on disk, and checks both
 * the objects they produce and the errors they leave. The fixture registers the types, then
 * creates a temporary folder; a test writes a controller and a template into it, loads the
 * template and instantiates it. The order matters: files must exist before the template is loaded,
 * and types must be registered before a file names them. The failing cases use a folder and a
 * database each, so their errors do not mix.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/LookAtConstraint.h"
#include "engine/animation/RegisterAnimationTypes.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace
{
using Engine::Animator;

// Counts its entries, so a test can tell that the behaviour named in the file was created and
// called.
class OpenState : public Engine::StateMachineBehaviour
{
public:
    int entered = 0;
    void OnStateEnter(Animator&, const Engine::AnimatorStateInfo&) override { ++entered; }
};

// The behaviour name must match the one registered in the fixture, or the controller does not
// load.
constexpr const char* ChestController = R"({
    "parameters": [{"name": "Open", "type": "Trigger"}],
    "states": [{"name": "Closed"}, {"name": "Opening", "length": 0.5, "behaviours": ["OpenState"]}],
    "transitions": [{"from": "Closed", "to": "Opening", "conditions": [{"parameter": "Open", "mode": "If"}]}]
})";

// The controller path is relative to the content root, not to the template's own folder.
constexpr const char* ChestTemplate = R"({
    "name": "Chest",
    "components": [{"type": "Animator", "fields": {"controller": "animators/Chest.json", "updateMode": "UnscaledTime"}}],
    "children": [{"name": "Label", "components": [{"type": "LookAtConstraint",
        "fields": {"weight": 0.5, "sources": [{"sourceTransform": {"ref": ""}, "weight": 2}]}}]}]
})";

// Animators and constraints as content writes them: a temporary content
// directory holding a controller and a template that uses it.
class AnimatorContentTest : public TestWorld
{
protected:
    AnimatorContentTest()
    {
        Engine::RegisterAnimationTypes(Engine::TypeRegistry::Global());
        Engine::StateMachineBehaviourRegistry::Register<OpenState>("OpenState");
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        _root = std::filesystem::path(::testing::TempDir()) /
                ("longshot-animation-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_root);
    }
    ~AnimatorContentTest() override
    {
        // Objects are destroyed while the database member still exists; members go only after this
        // body has run.
        DestroyAllObjects();
        std::filesystem::remove_all(_root);
    }

    const std::filesystem::path& Root() const { return _root; }
    // Creates the folders in between. The stream is a temporary, so the file is flushed and closed
    // by the end of the statement and can be loaded right after.
    void Write(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories((_root / path).parent_path());
        std::ofstream(_root / path) << text;
    }
    // Built on first use, which lets a test write its files beforehand. Logging is switched off
    // because the tests read the errors from Errors().
    Engine::ContentDatabase& Database()
    {
        if (!_database)
        {
            _database = std::make_unique<Engine::ContentDatabase>(_root);
            _database->SetLogErrors(false);
        }
        return *_database;
    }

private:
    std::filesystem::path _root;
    std::unique_ptr<Engine::ContentDatabase> _database;
};

TEST_F(AnimatorContentTest, TemplateAnimatorPlaysItsControllerFile)
{
    Write("animators/Chest.json", ChestController);
    Write("templates/Chest.json", ChestTemplate);
    // Loading the template also loads the controller it names; a broken controller makes this
    // return null.
    auto chest = Database().LoadTemplate("templates/Chest.json");
    ASSERT_NE(chest, nullptr) << (Database().Errors().empty() ? "" : Database().Errors().front().ToString());

    Engine::SceneObject* object = chest->Instantiate(engine);
    Animator* animator = object->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->updateMode, Engine::AnimatorUpdateMode::UnscaledTime);
    // One step takes the transition and enters Opening, so the behaviour has been entered exactly
    // once.
    animator->SetTrigger("Open");
    Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Opening");
    EXPECT_EQ(animator->GetBehaviours<OpenState>().at(0)->entered, 1);

    auto* constraint =
        object->GetTransform().Find("Label")->GetSceneObject().GetComponent<Engine::LookAtConstraint>();
    ASSERT_NE(constraint, nullptr);
    EXPECT_FLOAT_EQ(constraint->weight, 0.5f);
    ASSERT_EQ(constraint->SourceCount(), 1);
    // The reference resolves within its own instance: to this object here, and to the copy's
    // transform for the copy below.
    EXPECT_EQ(constraint->GetSource(0).sourceTransform.Get(), &object->GetTransform());

    // A copy shares the controller but has state and behaviours of its own.
    Engine::SceneObject* copy = Engine::Instantiate(*object);
    Animator* copied = copy->GetComponent<Animator>();
    EXPECT_EQ(copied->controller, animator->controller);
    // The original is in Opening when it is copied, yet the copy starts in the default state.
    EXPECT_EQ(copied->GetCurrentStateName(), "Closed");
    EXPECT_NE(copied->GetBehaviours<OpenState>().at(0), animator->GetBehaviours<OpenState>().at(0));
    auto* copiedConstraint =
        copy->GetTransform().Find("Label")->GetSceneObject().GetComponent<Engine::LookAtConstraint>();
    EXPECT_EQ(copiedConstraint->GetSource(0).sourceTransform.Get(), &copy->GetTransform());
}

TEST_F(AnimatorContentTest, BrokenOrMissingControllerFailsTheTemplateWithItsErrors)
{
    struct Case
    {
        const char* name;
        const char* controller; // nullptr: no file
        const char* expected;
    };
    // The template is the same valid text in these cases; only the controller differs, so the
    // failure must come from there.
    const Case cases[] = {
        {"missing file", nullptr, "animators/Chest.json"},
        {"bad state", R"({"states": [{"name": 3}]})",
         "animator controller animators/Chest.json: /states/0/name: expected a string, found a number"},
        {"not JSON", "{", "animator controller animators/Chest.json: (root): not valid JSON"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own content directory below this test's own.
        const std::filesystem::path root = Root() / c.name;
        std::filesystem::create_directories(root / "templates");
        if (c.controller)
        {
            std::filesystem::create_directories(root / "animators");
            std::ofstream(root / "animators/Chest.json") << c.controller;
        }
        std::ofstream(root / "templates/Chest.json") << ChestTemplate;
        // A fresh database per case keeps front() from returning an error left by an earlier one.
        Engine::ContentDatabase database(root);
        database.SetLogErrors(false);
        EXPECT_EQ(database.LoadTemplate("templates/Chest.json"), nullptr);
        ASSERT_FALSE(database.Errors().empty());
        // The error is filed under the template and points to the field naming the controller; the
        // controller's own file and pointer appear inside the message.
        const Engine::ContentError& error = database.Errors().front();
        EXPECT_EQ(error.file, "templates/Chest.json");
        EXPECT_EQ(error.pointer, "/components/0/fields/controller");
        // A substring is enough, since the missing-file case fixes only the path and not the
        // wording.
        EXPECT_NE(error.message.find(c.expected), std::string::npos) << error.message;
    }
}
} // namespace
