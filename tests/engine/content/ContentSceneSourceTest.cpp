/*
 * Runs the engine's scene manager on scenes read from a content directory. The fixture writes a
 * build list with two scenes, wraps a database in a ContentSceneSource and gives that to the
 * engine; the tests then load by name and look at the resulting objects. They cover build order,
 * replacing one scene with another, loading again from the cache, and failures.
 */
#include "engine/content/ContentSceneSource.h"

#include "engine/content/ContentDatabase.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace
{
using ContentFixture::Health;
using ContentFixture::Pointer;

class ContentSceneSourceTest : public TestWorld
{
protected:
    ContentSceneSourceTest()
    {
        dir.Write("build.json", R"({"scenes": ["Startup", "Main"]})");
        dir.Write("scenes/Startup.json", R"({"objects": [{"name": "Handler"}, {"name": "Splash"}]})");
        // References in a scene start from a root object's name.
        dir.Write("scenes/Main.json", R"({"objects": [
            {"name": "Player", "components": [{"type": "Health"}]},
            {"name": "Camera", "components": [{"type": "Pointer", "fields": {"health": {"ref": "Player"}}}]}]})");
        // Logging is on because the failure test looks for the load error in the log. The fixture
        // keeps dir, so files can still be changed after the source has been handed over.
        auto source = std::make_unique<Engine::ContentSceneSource>(dir.Database(true));
        engine.Scenes().SetSource(std::move(source));
    }
    // This body runs before dir and the TestWorld base are destroyed, so the objects go while the
    // engine still exists.
    ~ContentSceneSourceTest() override { DestroyAllObjects(); }

    ContentDir dir;
};

TEST_F(ContentSceneSourceTest, ListsTheBuildInOrder)
{
    EXPECT_EQ(engine.Scenes().SceneCountInBuild(), 2);
    EXPECT_EQ(engine.Scenes().SceneNameAt(0), "Startup");
    EXPECT_EQ(engine.Scenes().SceneNameAt(1), "Main");
    // An index past the end gives an empty name, not a failure.
    EXPECT_EQ(engine.Scenes().SceneNameAt(2), "");
}

TEST_F(ContentSceneSourceTest, LoadReplacesTheSceneButKeepsSurvivors)
{
    ASSERT_TRUE(engine.Scenes().LoadScene("Startup"));
    // A Ref turns false when its object is destroyed. A plain pointer could not be asked that
    // after the load below.
    Engine::Ref<Engine::SceneObject> handler = engine.Scenes().Find("Handler");
    Engine::Ref<Engine::SceneObject> splash = engine.Scenes().Find("Splash");
    ASSERT_TRUE(handler);
    ASSERT_TRUE(splash);
    handler->SetSurvivesSceneLoad(true);

    auto& load = engine.Scenes().LoadSceneAsync("Main");
    // The load is only queued at this point; two steps of the engine have to complete it.
    EXPECT_FALSE(load.isDone);
    Step(2);
    ASSERT_TRUE(load.isDone);
    EXPECT_TRUE(load.succeeded) << load.error;

    // Handler was marked to survive and stays, while Splash came from the same scene without the
    // mark and goes.
    EXPECT_TRUE(handler);
    EXPECT_FALSE(splash);
    Engine::SceneObject* camera = engine.Scenes().Find("Camera");
    ASSERT_NE(camera, nullptr);
    auto* pointer = camera->GetComponent<Pointer>();
    // The reference names Player only. The field's type, Ref<Health>, selects which component of
    // that object is meant.
    EXPECT_EQ(pointer->health.Get(), engine.Scenes().Find("Player")->GetComponent<Health>());
    EXPECT_TRUE(pointer->healthSetAtCreate);

    // Reloading builds a fresh scene from the cached parse.
    dir.Remove("scenes/Main.json");
    // The file is gone from disk, so this can succeed only with what the first load kept.
    ASSERT_TRUE(engine.Scenes().LoadScene("Main"));
    EXPECT_NE(engine.Scenes().Find("Camera"), nullptr);
    EXPECT_NE(engine.Scenes().Find("Camera"), camera);
}

TEST_F(ContentSceneSourceTest, BrokenOrUnknownSceneFailsWithItsError)
{
    // Rewritten before Main is loaded for the first time; after a good load the cached scene would
    // be used and the error would not appear.
    dir.Write("scenes/Main.json", R"({"objects": [{"name": "Player", "components": [{"type": "Nope"}]}]})");
    EXPECT_FALSE(engine.Scenes().LoadScene("Main"));
    EXPECT_TRUE(
        logs.Contains(Engine::LogLevel::Error,
                      R"(scenes/Main.json: /objects/0/components/0/type: unknown component type "Nope")"));
    // This name is neither in the build list nor on disk, and the load reports failure by
    // returning false.
    EXPECT_FALSE(engine.Scenes().LoadScene("Elsewhere"));
}
} // namespace
