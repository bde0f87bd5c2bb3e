/*
 * Tests two small display widgets without a level around them: a health bar's fill and visibility,
 * and a step icon's pair of pictures. The tests build a widget from images made by the fixture,
 * call its public methods and read the result back from those images. The bar gets its fields
 * before its first frame, while the icon is kept inactive until its fields are set.
 */
#include "game/ui/widgets/HealthBar.h"
#include "game/ui/widgets/ProgressStepUI.h"
#include "tests/game/ui/widgets/WidgetFixture.h"

#include <limits>

namespace
{
using UI::HealthBar;
using UI::ProgressStepUI;

class DisplayWidgetsTest : public WidgetFixture
{
protected:
    HealthBar& MakeBar(bool activeOnStart)
    {
        Engine::Image& frame = MakeImage("Holder");
        Engine::Image& fill = MakeImage("Fill", {0.0f, 0.0f}, &frame.GetSceneObject());
        fill.type = Engine::ImageType::Filled;
        // Starts away from full, so a fill of 1 seen later must come from the bar's own start and
        // not from the image.
        fill.SetFillAmount(0.3f);
        auto& bar = CreateWith<HealthBar>("HealthBar");
        bar.activeOnStart = activeOnStart;
        bar.holder = &frame.GetSceneObject();
        bar.barFill = &fill;
        Step();
        return bar;
    }
    static float Fill(const HealthBar& bar) { return bar.barFill->GetFillAmount(); }
    static bool Shown(const HealthBar& bar) { return bar.holder->IsActiveSelf(); }
};

TEST_F(DisplayWidgetsTest, HealthBarStartsFullAndShowsAsAsked)
{
    for (bool activeOnStart : {true, false})
    {
        HealthBar& bar = MakeBar(activeOnStart);
        EXPECT_FLOAT_EQ(Fill(bar), 1.0f);
        EXPECT_EQ(Shown(bar), activeOnStart);
    }
}

TEST_F(DisplayWidgetsTest, HealthBarFillsWithTheHealthFraction)
{
    HealthBar& bar = MakeBar(false);
    struct Case
    {
        float current, max, fill;
    };
    // The fraction is held between 0 and 1: 35 of 70 gives 0.5, -35 of 70 would be -0.5 and gives
    // 0, and 140 of 70 would be 2 and gives 1.
    for (const Case& c : {Case{35, 70, 0.5f}, Case{70, 70, 1.0f}, Case{0, 70, 0.0f}, Case{-35, 70, 0.0f},
                          Case{140, 70, 1.0f}})
    {
        bar.UpdateBar(c.current, c.max);
        EXPECT_FLOAT_EQ(Fill(bar), c.fill) << c.current << " of " << c.max;
    }
    bar.UpdateBar(0.25f);
    EXPECT_FLOAT_EQ(Fill(bar), 0.25f);

    bar.Activate(10.0f, 40.0f);
    EXPECT_TRUE(Shown(bar));
    EXPECT_FLOAT_EQ(Fill(bar), 0.25f);
    bar.Deactivate();
    EXPECT_FALSE(Shown(bar));
}

TEST_F(DisplayWidgetsTest, HealthBarKeepsItsFillForAFractionThatIsNotANumber)
{
    HealthBar& bar = MakeBar(true);
    bar.UpdateBar(0.6f);
    // Both this call and the next are refused with a warning and leave 0.6 standing. NaN needs its
    // own check because comparisons with it are false, so a plain clamp would let it through.
    bar.UpdateBar(10.0f, 0.0f);
    bar.UpdateBar(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(Fill(bar), 0.6f);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "maximum health of 0"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "not a number"));
}

TEST_F(DisplayWidgetsTest, StepIconShowsItsOnPictureOverItsOffPicture)
{
    Engine::Image& off = MakeImage("Off");
    Engine::Image& on = MakeImage("On");
    auto makeIcon = [&](bool activeOnStart)
    {
        Engine::SceneObject& object = CreateObject("Icon");
        object.SetActive(false); // so the fields are set before its creation
        auto* icon = object.AddComponent<ProgressStepUI>();
        icon->activated = &on;
        icon->deactivated = &off;
        icon->activeOnStart = activeOnStart;
        object.SetActive(true);
        return icon;
    };
    makeIcon(true);
    EXPECT_TRUE(on.GetSceneObject().IsActiveSelf());
    // This icon shares its pictures with the first one, which left the on picture showing, so
    // finding it hidden proves that creation itself turns it off.
    ProgressStepUI* icon = makeIcon(false);
    EXPECT_FALSE(on.GetSceneObject().IsActiveSelf()) << "created off";

    icon->Toggle(true);
    EXPECT_TRUE(on.GetSceneObject().IsActiveSelf());
    EXPECT_FALSE(off.GetSceneObject().IsActiveSelf());
    icon->Toggle(false);
    EXPECT_FALSE(on.GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(off.GetSceneObject().IsActiveSelf());

    // Both shown, then Activate(false): only the on picture goes, the off one stays below.
    icon->Toggle(true);
    off.GetSceneObject().SetActive(true);
    icon->Activate(false);
    EXPECT_FALSE(on.GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(off.GetSceneObject().IsActiveSelf());
    // Activate leaves the off picture alone in both directions, where Toggle(true) would have
    // hidden it.
    icon->Activate(true);
    EXPECT_TRUE(off.GetSceneObject().IsActiveSelf());

    // With true the name goes to the on picture alone; with false both pictures take it.
    icon->SetupIcon("key", true);
    EXPECT_EQ(on.sprite, "key");
    EXPECT_EQ(off.sprite, "");
    icon->SetupIcon("chest", false);
    EXPECT_EQ(on.sprite, "chest");
    EXPECT_EQ(off.sprite, "chest");
}
} // namespace
