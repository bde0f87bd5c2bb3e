#pragma once

#include "game/toolkit/core/WallClock.h"
#include "game/toolkit/events/EventValue.h"
#include "game/toolkit/remoteconfig/IRemoteConfig.h"
#include "game/toolkit/settings/AdsSettings.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Korrin::KorrinToolKit::Runtime
{
// Decides whether an interstitial may be shown now: a first-ad gate (a level
// reached, or play time accumulated across runs) and a cooldown after the last
// closed ad, longer or shorter depending on whether it was an interstitial or
// a rewarded ad. Remote configuration may override the limits. Rewarded ads
// are never limited.
class AdsLimiter : public IRemoteConfig
{
public:
    static constexpr const char* PlayedTimeKey = "playedTime";

    // Builds a limiter, or an override of it, and runs its set-up. The set-up
    // calls the overridable steps, so it runs here, once the object is whole:
    // called from a constructor, they would never reach an override.
    template <typename T = AdsLimiter, typename... Args>
    static std::unique_ptr<T> Create(RemoteConfigsHandler& handler, const AdsSettings& settings,
                                     Args&&... args)
    {
        static_assert(std::is_base_of_v<AdsLimiter, T>);
        auto limiter = std::make_unique<T>(std::forward<Args>(args)...);
        limiter->SetUp(handler, settings);
        return limiter;
    }

    AdsLimiter() = default;
    ~AdsLimiter() override;
    AdsLimiter(const AdsLimiter&) = delete;
    AdsLimiter& operator=(const AdsLimiter&) = delete;

    void UpdateConfigs() override;
    void Init(RemoteConfigsHandler& handler) override;

    virtual void InitValues(const AdsSettings& settings);
    virtual void InitEvents();
    virtual bool IsFirstInterAvaliable();
    virtual bool IsInterOffCD();
    virtual bool CanShowInter();
    virtual bool CanShowRW();

    // Bus handlers.
    void OnInterHiden(const std::string& label, const EventValue& value);
    void OnRewardedHiden(const std::string& label, const EventValue& value);
    void OnLevelStarted(const std::string& label, const EventValue& value);

    bool useMinLevels() const { return _useMinLevels; }
    int minLevelToShowAd() const { return _minLevelToShowAd; }
    int minPlaytimeToShowAd() const { return _minPlaytimeToShowAd; }
    int interstitialCD_aInter() const { return _interstitialCD_aInter; }
    int interstitialCD_aRewarded() const { return _interstitialCD_aRewarded; }
    int curLevel() const { return _curLevel; }
    bool lastAdIsInter() const { return _lastAdIsInter; }

private:
    void SetUp(RemoteConfigsHandler& handler, const AdsSettings& settings);
    int PlayedTime();

    bool _useMinLevels = true;
    int _minLevelToShowAd = 2;
    int _minPlaytimeToShowAd = 120;
    int _interstitialCD_aInter = 30;
    int _interstitialCD_aRewarded = 30;
    WallTime _startUpTime = WallClock::Now();
    int _curLevel = 0;
    bool _lastAdIsInter = true;
    WallTime _lastAdTime{};
    RemoteConfigsHandler* _handler = nullptr;
    // An override may register its own handlers instead of ours.
    bool _eventsRegistered = false;
    // The handler keeps our update callback for good; this lets the callback
    // see that we are gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
} // namespace Korrin::KorrinToolKit::Runtime
