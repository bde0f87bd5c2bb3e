/*
 * Checks that the on-screen ad overlay and banner follow the state of the ad mediation, and that
 * the overlay's close button feeds back into it. Here engine frames drive the queue through a
 * system in the Input phase, so the test steps frames and does not call Pump.
 */
#include "sdk/AdOverlayPresenter.h"

#include "SdkFixture.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "sdk/AdMediation.h"
#include "sdk/MainThreadQueueSystem.h"

using SdkTesting::SdkTest;

namespace
{
class AdOverlayPresenterTest : public SdkTest
{
protected:
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0f / 60.0f);
    }
    // As a fixture member it is built before SetUp and destroyed after TearDown, so it exists
    // during both SDK resets.
    Engine::Engine engine{1};
};

TEST_F(AdOverlayPresenterTest, OverlayFollowsTheAdOnScreenAndItsCloseControlClosesIt)
{
    engine.AddSystem<Sdk::MainThreadQueueSystem>(Engine::FramePhase::Input);
    auto& presenter = Sdk::AdOverlayPresenter::Create(engine);
    auto& sdk = Sdk::AdMediation::Instance();
    int hidden = 0;
    sdk.Interstitial.OnAdHiddenEvent.Connect([&](const std::string&, const Sdk::AdInfo&) { ++hidden; });
    sdk.SetSdkKey("key");
    sdk.InitializeSdk();
    sdk.LoadInterstitial("i");
    sdk.CreateBanner("b", Sdk::AdMediation::BannerPosition::BottomCenter);
    // Sixty frames are one simulated second, enough for the 0.2 s start-up and the 0.5 s load that
    // follows it.
    Frames(60);
    ASSERT_TRUE(sdk.IsInterstitialReady("i"));
    EXPECT_FALSE(presenter.IsOverlayShown());

    sdk.ShowInterstitial("i", "OnLevelComplete");
    sdk.ShowBanner("b");
    Frames(1);
    EXPECT_TRUE(presenter.IsOverlayShown());
    EXPECT_TRUE(presenter.IsBannerShown());

    // Raises the click directly, so no pointer position or layout is involved. The frames after it
    // let the queued hidden notification arrive.
    presenter.CloseButton()->onClick.Raise();
    Frames(2);
    EXPECT_FALSE(presenter.IsOverlayShown());
    EXPECT_EQ(hidden, 1);
}
} // namespace
