/*
 * Tests the mission list and the key counter over a level with bots, then their place in the
 * shipped HUD. A test calls BuildLevel first and adds the widget afterwards, because the widget
 * takes its starting state from the level. From then on kills and collected keys go through the
 * level's own objects, the widgets hear of them through events, and the tests read back texts,
 * colours and visibility. The canvas, the camera and the bots in `levelBots` are shared by the
 * helpers. The placement tests at the end stand on a HUD world of their own.
 */
#include "engine/camera/Camera.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/UiParticleEmitter.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/progression/MissionsData.h"
#include "game/ui/widgets/KeyCounterUI.h"
#include "game/ui/widgets/MissionUI.h"
#include "game/ui/widgets/MissionsUI.h"
#include "tests/game/bots/BotsLevelFixture.h"
#include "tests/game/ui/screens/HudFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
using UI::KeyCounterUI;
using UI::MissionsUI;
using UI::MissionsUIFormat;
using UI::MissionUI;

// A level with bots, its missions and game controller, under a portrait
// canvas (canvas units are pixels) seen by a main camera, with the shipped
// mission entry and one that also carries the mission text.
class MissionWidgetsTest : public BotsLevel
{
protected:
    MissionWidgetsTest()
    {
        // Templates name their components by type, "Image" or "MissionUI" for instance, so both
        // sets of types are registered before any template is read.
        Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
        RegisterGameTypes(Engine::TypeRegistry::Global());
        database = std::make_shared<Engine::ContentDatabase>(LONGSHOT_CONTENT_DIR);
        // Screen, reference resolution and camera target share one size, so the canvas needs no
        // scaling and a point from the camera can be compared directly with a particle's position.
        Engine::UiSystem::Of(engine).screenSize = {1080.0f, 1920.0f};
        Engine::SceneObject& root = CreateObject("Canvas");
        root.AddComponent<Engine::RectTransform>();
        canvas = root.AddComponent<Engine::Canvas>();
        canvas->referenceResolution = {1080.0f, 1920.0f};

        Engine::SceneObject& eye = CreateObject("Main Camera");
        eye.SetTag(Engine::Camera::MainCameraTag);
        camera = eye.AddComponent<Engine::Camera>();
        camera->SetTargetSize(1080, 1920);
    }

    // Destroying the objects here, rather than leaving it to the base classes, makes them go
    // before the database and the other members of this fixture.
    ~MissionWidgetsTest() override { DestroyAllObjects(); }

    // `kinds` gives the missions and their order; `bots` gives how many of each type stand in the
    // level, and so the totals: three enemies and two citizens later read "x3" and "x2". A type
    // may have bots without having a mission.
    void BuildLevel(const std::vector<BotType>& kinds, const std::vector<std::pair<BotType, int>>& bots)
    {
        UseMissions(kinds);
        for (const auto& [type, count] : bots)
            for (int i = 0; i < count; ++i)
                levelBots[type].push_back(&AddBot(type));
        Build();
        auto icons = std::make_shared<SO::MissionsData>();
        icons->missionsData = {
            {BotType::Enemy, "skull"}, {BotType::Citizen, "heart"}, {BotType::Boss, "star"}};
        // The icons must be in place before a test adds the list, whose entries take their sprites
        // from here.
        missions->data = icons;
    }

    std::shared_ptr<const Engine::Template> EntryTemplate(MissionsUIFormat format)
    {
        if (format == MissionsUIFormat::Box)
            return database->LoadTemplate("ui/widgets/MissionUI.json");
        // The refs are paths from the entry's root, so "Counter/Text" is the text below the
        // counter holder; renaming a child means changing its ref too. The box format above loads
        // the shipped entry instead.
        return database->ParseTemplate(R"({"name": "Line",
            "components": [{"type": "RectTransform", "fields": {"sizeDelta": [600, 90]}},
                {"type": "MissionUI", "fields": {"format": "WithDescription",
                    "icon": {"ref": "Icon", "component": "Image"}, "bg": {"ref": "", "component": "Image"},
                    "description": {"ref": "Text", "component": "Text"},
                    "counterHolder": {"ref": "Counter"},
                    "counterText": {"ref": "Counter/Text", "component": "Text"},
                    "disabledColor": "#80808080"}},
                {"type": "Image"}],
            "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                         {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                         {"name": "Counter", "components": [{"type": "RectTransform"}],
                          "children": [{"name": "Text", "components": [{"type": "RectTransform"},
                                                                        {"type": "Text"}]}]}]})",
                                       "tests/MissionLine.json");
    }

    MissionsUI& AddMissionsUI(MissionsUIFormat format)
    {
        Engine::SceneObject& object = CreateObject("Missions", &canvas->GetSceneObject());
        auto* rect = object.AddComponent<Engine::RectTransform>();
        rect->sizeDelta = {600.0f, 600.0f};
        auto* list = object.AddComponent<MissionsUI>();
        // The fields are filled in before the list's first frame, since that is when it makes its
        // entries from the prefab.
        list->format = format;
        list->holder = &object;
        list->missionUIPrefab.asset = EntryTemplate(format);
        // ASSERT can only be used in functions returning void, so a template that did not load is
        // recorded here and the run goes on.
        EXPECT_NE(list->missionUIPrefab.asset, nullptr);
        // The list's first frame makes the entries; theirs follows.
        Step(2);
        return *list;
    }

    // Works through the first `upTo` bots from the start of the list on each call, not through
    // that many more. After KillAll(type, 1), KillAll(type, 3) passes over bot 0 again and newly
    // reaches bots 1 and 2. `upTo` must not exceed the number BuildLevel placed, as the index is
    // not checked.
    void KillAll(BotType type, int upTo)
    {
        for (int i = 0; i < upTo; ++i)
            Kill(*levelBots[type][static_cast<std::size_t>(i)]);
    }

    static bool CounterShown(const MissionUI& entry) { return entry.counterHolder->IsActiveSelf(); }
    static const std::string& Counter(const MissionUI& entry) { return entry.counterText->text; }
    // An entry without a completion picture counts as not shown; the inline line template sets no
    // completeImg, so the pointer is tested first.
    static bool MarkShown(const MissionUI& entry)
    {
        return entry.completeImg && entry.completeImg->GetSceneObject().IsActiveSelf();
    }

    std::shared_ptr<Engine::ContentDatabase> database;
    Engine::Canvas* canvas = nullptr;
    Engine::Camera* camera = nullptr;
    // Borrowed pointers in the order the bots were added, so an index means the same bot in
    // KillAll and in a test's own loop.
    std::map<BotType, std::vector<Bots::BotBase*>> levelBots;
};

TEST_F(MissionWidgetsTest, EntriesFollowTheLevelsMissionOrderWithTheirIcons)
{
    // Missions and bots are listed in different orders on purpose: the row has to follow the first
    // list, not the second.
    BuildLevel({BotType::Boss, BotType::Citizen, BotType::Enemy},
               {{BotType::Enemy, 2}, {BotType::Citizen, 1}, {BotType::Boss, 1}});
    MissionsUI& list = AddMissionsUI(MissionsUIFormat::Box);

    ASSERT_EQ(list.Entries().size(), 3u);
    const std::vector<std::pair<BotType, std::string>> expected{
        {BotType::Boss, "star"}, {BotType::Citizen, "heart"}, {BotType::Enemy, "skull"}};
    // Holds the right edge of the entry before. It starts far to the left so that the first entry
    // passes, and from then on each left edge must lie beyond the previous right edge.
    float lastX = -1e9f;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const MissionUI& entry = *list.Entries()[i];
        EXPECT_EQ(list.Entry(expected[i].first), &entry) << i;
        EXPECT_EQ(entry.icon->sprite, expected[i].second) << i;
        EXPECT_EQ(&entry.GetTransform().GetParent()->GetSceneObject(), list.holder.Get());
        // A row from left to right, nobody on top of anybody.
        const Engine::Rect rect = entry.GetComponent<Engine::RectTransform>()->GetScreenRect();
        EXPECT_GT(rect.x, lastX) << i;
        lastX = rect.x + rect.width;
        EXPECT_FALSE(MarkShown(entry)) << i;
        // The HUD's touches go through to the play area.
        for (const Engine::Graphic* graphic : entry.GetComponentsInChildren<Engine::Graphic>(true))
            EXPECT_FALSE(graphic->raycastTarget) << graphic->GetName();
    }
}

// Either format: a mission of one shows no counter and completes at once.
class AMissionOfOne : public MissionWidgetsTest, public ::testing::WithParamInterface<MissionsUIFormat>
{
};

TEST_P(AMissionOfOne, HasNoCounterAndCompletesAtTheFirstReport)
{
    BuildLevel({BotType::Boss}, {{BotType::Boss, 1}, {BotType::Enemy, 2}});
    MissionUI& entry = *AddMissionsUI(GetParam()).Entry(BotType::Boss);
    EXPECT_FALSE(CounterShown(entry));
    if (GetParam() == MissionsUIFormat::WithDescription)
    {
        EXPECT_EQ(entry.description->text, "DEFEAT THE BOSS");
    }

    // The enemies have no mission here, and the death of one must leave the boss mission open.
    KillAll(BotType::Enemy, 1);
    EXPECT_FALSE(entry.IsCompleted());
    KillAll(BotType::Boss, 1);
    EXPECT_TRUE(entry.IsCompleted());
    // The text moves on to "1/1" even though its holder stays hidden: a mission of one hides the
    // counter but still keeps it up to date.
    EXPECT_EQ(Counter(entry), "1/1");
    EXPECT_FALSE(CounterShown(entry));
    EXPECT_EQ(entry.icon->color, entry.disabledColor);
}

// Googletest builds the test names from these strings, so they must differ from each other and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Formats, AMissionOfOne,
                         ::testing::Values(MissionsUIFormat::Box, MissionsUIFormat::WithDescription),
                         [](const auto& info)
                         { return info.param == MissionsUIFormat::Box ? "Box" : "WithDescription"; });

TEST_F(MissionWidgetsTest, ABoxCountsUpAndBouncesItsMarkInAtTheLastKill)
{
    BuildLevel({BotType::Enemy}, {{BotType::Enemy, 5}});
    MissionUI& entry = *AddMissionsUI(MissionsUIFormat::Box).Entry(BotType::Enemy);
    EXPECT_TRUE(CounterShown(entry));
    EXPECT_EQ(Counter(entry), "0/5");

    KillAll(BotType::Enemy, 1);
    EXPECT_EQ(Counter(entry), "1/5");
    EXPECT_FALSE(entry.IsCompleted());
    EXPECT_FALSE(MarkShown(entry));

    // Starts at 1 because bot 0 died above; these four kills bring the total to five.
    for (int i = 1; i < 5; ++i)
        Kill(*levelBots[BotType::Enemy][static_cast<std::size_t>(i)]);
    EXPECT_EQ(Counter(entry), "5/5");
    ASSERT_TRUE(entry.IsCompleted());
    EXPECT_FALSE(CounterShown(entry));
    EXPECT_EQ(entry.bg->color, entry.disabledColor);
    EXPECT_EQ(entry.icon->color, entry.disabledColor);
    ASSERT_TRUE(MarkShown(entry));
    Engine::Transform& mark = entry.completeImg->GetTransform();
    // Read before StepSeconds lets the bounce run, so these are its starting values: scale 4 and
    // alpha 0.3, both heading for 1.
    EXPECT_FLOAT_EQ(mark.GetLocalScale().x, 4.0f);
    EXPECT_FLOAT_EQ(entry.completeImg->GetAlpha(), 0.3f);

    // Half way, both follow the bounce out of the same start.
    StepSeconds(0.5f);
    // The standard bounce curve gives 0.765625 at half time, so the scale should be near 4 - 3 *
    // 0.765625 = 1.70 and the alpha near 0.3 + 0.7 * 0.765625 = 0.84. The tolerances leave room
    // for where the frames fall.
    const float half = Engine::EvaluateEase(Engine::Ease::OutBounce, 0.5f);
    EXPECT_NEAR(mark.GetLocalScale().x, 4.0f + (1.0f - 4.0f) * half, 0.05f);
    EXPECT_NEAR(entry.completeImg->GetAlpha(), 0.3f + 0.7f * half, 0.02f);

    // Together with the first half second this makes 1.1 seconds, past the end of the one-second
    // bounce, so the end values are compared without a tolerance.
    StepSeconds(0.6f);
    EXPECT_EQ(mark.GetLocalScale(), glm::vec3(1.0f));
    EXPECT_FLOAT_EQ(entry.completeImg->GetAlpha(), 1.0f);
}

TEST_F(MissionWidgetsTest, ADescriptionLineShowsTheTotalUntilTheFirstKill)
{
    BuildLevel({BotType::Enemy, BotType::Citizen}, {{BotType::Enemy, 3}, {BotType::Citizen, 2}});
    MissionsUI& list = AddMissionsUI(MissionsUIFormat::WithDescription);
    MissionUI& thugs = *list.Entry(BotType::Enemy);
    MissionUI& civilians = *list.Entry(BotType::Citizen);
    EXPECT_EQ(thugs.description->text, "SHOOT ALL THUGS");
    EXPECT_EQ(Counter(thugs), "x3");
    EXPECT_EQ(civilians.description->text, "SAVE ALL CIVILIANS");
    EXPECT_EQ(Counter(civilians), "x2");
    // Lines stack down the holder.
    EXPECT_GT(thugs.GetComponent<Engine::RectTransform>()->GetScreenRect().y,
              civilians.GetComponent<Engine::RectTransform>()->GetScreenRect().y);

    KillAll(BotType::Enemy, 1);
    // The first kill turns a line from its total, "x3", to done out of total, "1/3". The other
    // line keeps its "x2", because only the mission that moved changes its form.
    EXPECT_EQ(Counter(thugs), "1/3");
    EXPECT_EQ(Counter(civilians), "x2");

    // The last thug saves the civilians first.
    KillAll(BotType::Enemy, 3);
    // Nothing was done to the citizens themselves: clearing the enemies takes their counter from
    // "x2" straight to "2/2".
    EXPECT_TRUE(civilians.IsCompleted());
    EXPECT_EQ(Counter(civilians), "2/2");
    EXPECT_TRUE(thugs.IsCompleted());
}

TEST_F(MissionWidgetsTest, AListThatGoesStopsListening)
{
    BuildLevel({BotType::Enemy}, {{BotType::Enemy, 2}});
    // Other parts of the level may listen too, so the test compares with this count, taken before
    // the list exists, instead of expecting fixed numbers.
    const std::size_t before = missions->OnProgressUpdate.ListenerCount();
    MissionsUI& list = AddMissionsUI(MissionsUIFormat::Box);
    EXPECT_EQ(missions->OnProgressUpdate.ListenerCount(), before + 1);
    engine.Destroy(list.GetSceneObject());
    // The count is read after a frame, which gives the engine the chance to carry out the
    // destruction.
    Step();
    EXPECT_EQ(missions->OnProgressUpdate.ListenerCount(), before);
    // Progress is reported once more with the list gone, so that a handler left behind would show
    // itself before the log is checked.
    KillAll(BotType::Enemy, 2);
    EXPECT_FALSE(logs.Contains("without unsubscribing"));
}

// The key counter over the same level: an icon with its count, and a burst
// group holding the emitter.
class KeyCounterTest : public MissionWidgetsTest
{
protected:
    // `burstLifetime` is how long the particles live. It is independent of the widget's
    // activeDuration, which is how long the burst group stays shown, and the tests play one
    // against the other. The emitter is left in `burst` for them.
    KeyCounterUI& AddKeyCounter(float burstLifetime = 0.5f)
    {
        Engine::SceneObject& object = CreateObject("Keys", &canvas->GetSceneObject());
        auto* rect = object.AddComponent<Engine::RectTransform>();
        rect->anchoredPosition = {0.0f, 700.0f};
        rect->sizeDelta = {150.0f, 64.0f};
        Engine::SceneObject& count = CreateObject("Count", &object);
        count.AddComponent<Engine::RectTransform>();
        auto* text = count.AddComponent<Engine::Text>();
        Engine::SceneObject& group = CreateObject("Burst", &object);
        group.AddComponent<Engine::RectTransform>()->Stretch();
        burst = group.AddComponent<Engine::UiParticleEmitter>();
        burst->sprite = "key";
        burst->lifetime = burstLifetime;
        // Added once its parts exist and given its fields before the Step below, after which it
        // shows the keys already held and hides the group.
        auto* keys = object.AddComponent<KeyCounterUI>();
        keys->holder = &group;
        keys->counter = text;
        keys->keyBurst = burst;
        Step();
        return *keys;
    }

    static const std::string& Shown(const KeyCounterUI& keys) { return keys.counter->text; }
    static bool BurstGroupShown(const KeyCounterUI& keys) { return keys.holder->IsActiveSelf(); }

    Engine::UiParticleEmitter* burst = nullptr;
};

TEST_F(KeyCounterTest, StartsWithTheKeysHeldAndTheBurstHidden)
{
    BuildLevel({BotType::Enemy}, {{BotType::Enemy, 1}});
    // Collected before the counter exists, so the "1" cannot come from the event; the widget has
    // to ask the controller for the keys held.
    control->KeyCollect(glm::vec3(0.0f, 1.0f, 10.0f));
    KeyCounterUI& keys = AddKeyCounter();
    EXPECT_EQ(Shown(keys), "1");
    EXPECT_FALSE(BurstGroupShown(keys));
}

TEST_F(KeyCounterTest, TheCountMovesOnOnlyWhenTheBurstFromTheKeyIsOver)
{
    BuildLevel({BotType::Enemy}, {{BotType::Enemy, 1}});
    control->KeyCollect(glm::vec3(0.0f));
    KeyCounterUI& keys = AddKeyCounter();
    ASSERT_EQ(Shown(keys), "1");

    const glm::vec3 dropped{-2.0f, 1.0f, 12.0f};
    control->KeyCollect(dropped);
    EXPECT_EQ(control->KeysCollected(), 2);
    EXPECT_TRUE(BurstGroupShown(keys));
    ASSERT_TRUE(burst->IsPlaying());
    const glm::vec3 onScreen = camera->WorldToScreenPoint(dropped);
    // No frame has run since the key was collected, so the particles are still at their starting
    // point, the key's place on the screen.
    for (const auto& particle : burst->Particles())
        EXPECT_EQ(particle.position, glm::vec2(onScreen.x, onScreen.y));
    EXPECT_EQ(Shown(keys), "1");

    // The burst lives 0.5 seconds. At 0.3 it still plays and the text stays at "1"; at 0.7 it is
    // over and the text reads "2" while the group is still shown; at 1.1 the group is hidden as
    // well. A changed activeDuration has to stay between the last two times for this test to hold.
    StepSeconds(0.3f);
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_EQ(Shown(keys), "1");
    StepSeconds(0.4f);
    EXPECT_FALSE(burst->IsPlaying());
    EXPECT_EQ(Shown(keys), "2");
    EXPECT_TRUE(BurstGroupShown(keys));
    StepSeconds(0.4f);
    EXPECT_FALSE(BurstGroupShown(keys));
}

TEST_F(KeyCounterTest, ABurstOutlastingTheGroupStillMovesTheCountOn)
{
    BuildLevel({BotType::Enemy}, {{BotType::Enemy, 1}});
    KeyCounterUI& keys = AddKeyCounter(3.0f);
    control->KeyCollect(glm::vec3(0.0f, 1.0f, 10.0f));
    // The particles would live for 3 seconds, but the group is hidden first, and the small extra
    // carries the clock just past that moment. Hiding the group must both end the burst and move
    // the count on, or the text would stay one key behind.
    StepSeconds(keys.activeDuration + 0.05f);
    EXPECT_FALSE(BurstGroupShown(keys));
    EXPECT_FALSE(burst->IsPlaying());
    EXPECT_EQ(Shown(keys), "1");
}

TEST_F(KeyCounterTest, ACounterThatGoesStopsListening)
{
    BuildLevel({BotType::Enemy}, {{BotType::Enemy, 1}});
    const std::size_t before = control->OnKeyCollect.ListenerCount();
    KeyCounterUI& keys = AddKeyCounter();
    EXPECT_EQ(control->OnKeyCollect.ListenerCount(), before + 1);
    engine.Destroy(keys.GetSceneObject());
    Step();
    EXPECT_EQ(control->OnKeyCollect.ListenerCount(), before);
    // A key collected with no counter left would reach a handler that had stayed subscribed.
    control->KeyCollect(glm::vec3(0.0f));
    EXPECT_FALSE(logs.Contains("without unsubscribing"));
}
// The shipped HUD, upright and on its side: the missions and the keys sit at
// the top in the middle, inside the window, clear of the health bar and the
// pause button.
class HudPlacementTest : public HudWorld, public ::testing::WithParamInterface<glm::ivec2>
{
protected:
    // The window size goes to the UI system and the camera alike, before the test shows the HUD,
    // so both work with the same window.
    void SetUp() override
    {
        Engine::UiSystem::Of(engine).screenSize = glm::vec2(GetParam());
        camera->SetTargetSize(GetParam().x, GetParam().y);
    }

    Engine::Rect RectOf(const char* path) { return PartOf<Engine::RectTransform>(path).GetScreenRect(); }

    // The comparisons are strict, so rectangles that only touch do not overlap: with one spanning
    // 0 to 10 and the next starting at 10, 10 < 10 is false.
    static bool Overlap(const Engine::Rect& a, const Engine::Rect& b)
    {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
};

TEST_P(HudPlacementTest, MissionsAndKeysSitTopCentreClearOfTheOtherControls)
{
    ShowHud();
    StartLevel();
    const glm::vec2 window(GetParam());
    const Engine::Rect missionsRow = RectOf("SafeArea/Content/Missions");
    const Engine::Rect keys = RectOf("SafeArea/Content/KeyCounter");
    for (const auto& [rect, what] : {std::pair{missionsRow, "missions"}, std::pair{keys, "keys"}})
    {
        EXPECT_GE(rect.x, 0.0f) << what;
        EXPECT_LE(rect.x + rect.width, window.x) << what;
        // The centre may be off by one pixel at most: it has to lie near 360 in a window 720 wide
        // and near 640 in one 1280 wide.
        EXPECT_NEAR(rect.Center().x, window.x * 0.5f, 1.0f) << what;
        // Screen y grows upwards, so the centre must lie above 768 in a window 1280 high and above
        // 432 in one 720 high.
        EXPECT_GT(rect.Center().y, window.y * 0.6f) << what;
        for (const char* other : {"SafeArea/Content/HealthBar", "SafeArea/Content/PauseButton"})
            EXPECT_FALSE(Overlap(rect, RectOf(other))) << what << " and " << other;
    }
    EXPECT_FALSE(Overlap(missionsRow, keys));
    // The keys hang just below the missions.
    EXPECT_LT(keys.y + keys.height, missionsRow.y);
    // keys.y plus its height is the top edge of the keys and missionsRow.y the bottom edge of the
    // row, so the gap must be above 0 and below 40 pixels. Keys ending at 1000 under a row
    // starting at 1030 would pass with 30.
    EXPECT_LT(missionsRow.y - (keys.y + keys.height), 40.0f);
    for (const char* path : {"SafeArea/Content/Missions", "SafeArea/Content/KeyCounter"})
        for (const Engine::Graphic* graphic : Part(path).GetComponentsInChildren<Engine::Graphic>(true))
            EXPECT_FALSE(graphic->raycastTarget) << graphic->GetName();
}

// The same two sides swapped, so a layout that fits only one orientation fails in the other.
INSTANTIATE_TEST_SUITE_P(Layouts, HudPlacementTest,
                         ::testing::Values(glm::ivec2(720, 1280), glm::ivec2(1280, 720)),
                         [](const auto& info)
                         { return info.param.x < info.param.y ? "Portrait" : "Landscape"; });
} // namespace
