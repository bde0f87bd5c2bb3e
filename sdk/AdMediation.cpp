/*
 * Simulates ad loading and display with timers and a seeded random generator. A full-screen unit
 * goes from Empty to Loading to Ready to Showing and back to Empty, or from Loading straight back
 * to Empty when no ad is found; a load starts only from Empty. Ad notifications go through Post,
 * so listeners run later and not inside the call that caused them. Loads requested before
 * InitializeSdk has finished wait in _loadsBeforeInit. At most one overlay exists at a time, and
 * both PressClose and the headless timer end it through Close.
 */
#include "sdk/AdMediation.h"

#include "engine/core/Log.h"
#include "sdk/MainThreadQueue.h"

namespace Sdk
{
namespace
{
// Error codes of the mediation SDK as the adapters know them.
constexpr int NoFill = 204;
constexpr int NotReady = -24;
constexpr int AlreadyShowing = -23;
constexpr int InvalidAdUnit = -5;

std::shared_ptr<AdMediation>& Holder();
} // namespace

// The AdMediation constructor is private, so std::make_shared cannot call it and this friend uses
// new. It stays outside the unnamed namespace because the header befriends
// Sdk::AdMediationFactory. Post needs the shared_ptr for weak_from_this.
struct AdMediationFactory
{
    static std::shared_ptr<AdMediation> Make(AdMediation::Config config)
    {
        return std::shared_ptr<AdMediation>(new AdMediation(std::move(config)));
    }
};

namespace
{
std::shared_ptr<AdMediation>& Holder()
{
    static std::shared_ptr<AdMediation> instance = AdMediationFactory::Make({});
    return instance;
}
} // namespace

AdMediation::AdMediation(Config config) : _config(std::move(config)), _random(_config.seed) {}

AdMediation& AdMediation::Instance()
{
    return *Holder();
}

// Replacing the instance also drops its subscribers, units and banners, and its queued tasks then
// do nothing. Callers must fetch Instance again instead of keeping an earlier reference.
void AdMediation::ResetForTests(Config config)
{
    Holder() = AdMediationFactory::Make(std::move(config));
}

void AdMediation::Post(std::function<void()> task, double delay)
{
    // Tasks capture a raw this, so the weak pointer is checked when the task comes due. If the
    // instance was replaced in the meantime, lock fails and the task is skipped without touching
    // the destroyed object.
    MainThreadQueue::Main().Post(
        [weak = weak_from_this(), task = std::move(task)]
        {
            if (weak.lock())
                task();
        },
        delay);
}

void AdMediation::InitializeSdk()
{
    if (_initialized || _initializing)
        return;
    if (_sdkKey.empty())
    {
        // Without a key the real SDK never comes up, so neither do we.
        Engine::Log::Warning("[AdMediation] SDK key is empty: ads are off for this run");
        return;
    }
    _initializing = true;
    Post(
        [this]
        {
            _initializing = false;
            _initialized = true;
            OnSdkInitializedEvent.Raise();
            // _initialized is already true here; otherwise Load would put the requests straight
            // back into the map. A unit requested twice before start-up has a single entry with
            // the last requested format, so it is loaded once.
            auto pending = std::move(_loadsBeforeInit);
            _loadsBeforeInit.clear();
            for (const auto& [unit, rewarded] : pending)
                Load(unit, rewarded);
        },
        _config.initializeLatency);
}

void AdMediation::Load(const std::string& adUnitId, bool rewarded)
{
    if (!_initialized)
    {
        // Requests made while the SDK starts are served once it is up.
        _loadsBeforeInit[adUnitId] = rewarded;
        return;
    }
    if (adUnitId.empty())
    {
        Post(
            [this, rewarded] {
                CallbacksOf(rewarded).OnAdLoadFailedEvent.Raise("", {InvalidAdUnit, "Invalid ad unit"});
            },
            0.0);
        return;
    }
    auto& unit = _units[adUnitId];
    unit.rewarded = rewarded;
    if (unit.state != UnitState::Empty)
        return; // already loading, loaded or on screen
    StartLoad(adUnitId, rewarded);
}

void AdMediation::StartLoad(const std::string& adUnitId, bool rewarded)
{
    auto& unit = _units[adUnitId];
    unit.state = UnitState::Loading;
    const auto generation = ++unit.generation;
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    // The outcome is drawn when the load starts, so the same seed and order of loads give the same
    // results. With a fillRate of 0.3, a draw of 0.29 finds an ad and 0.3 does not.
    const bool filled = draw(_random) < _config.fillRate;
    Post(
        [this, adUnitId, rewarded, generation, filled]
        {
            auto& u = _units[adUnitId];
            if (u.generation != generation || u.state != UnitState::Loading)
                return;
            if (filled)
            {
                u.state = UnitState::Ready;
                CallbacksOf(rewarded).OnAdLoadedEvent.Raise(adUnitId, MakeInfo(adUnitId, rewarded, {}));
                return;
            }
            u.state = UnitState::Empty;
            CallbacksOf(rewarded).OnAdLoadFailedEvent.Raise(adUnitId, {NoFill, "No Fill"});
            // The stand-in tries again by itself so a dry spell does not end ads for the run.
            if (_config.retryAfterNoFill > 0.0)
                Post(
                    [this, adUnitId, rewarded]
                    {
                        // If a caller's own load is under way or has succeeded, the unit is not
                        // Empty and this retry gives way. By default it starts 5 s after the
                        // failure and answers 0.5 s later.
                        if (_units[adUnitId].state == UnitState::Empty)
                            StartLoad(adUnitId, rewarded);
                    },
                    _config.retryAfterNoFill);
        },
        _config.loadLatency);
}

// The format must match the last request: a unit loaded as rewarded is not ready as an
// interstitial. Using find keeps a query from creating an entry.
bool AdMediation::IsReady(const std::string& adUnitId, bool rewarded) const
{
    if (!_initialized)
        return false;
    auto it = _units.find(adUnitId);
    return it != _units.end() && it->second.rewarded == rewarded && it->second.state == UnitState::Ready;
}

AdInfo AdMediation::MakeInfo(const std::string& adUnitId, bool rewarded, const std::string& placement) const
{
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.adFormat = rewarded ? "REWARDED" : "INTER";
    info.networkName = _config.networkName;
    info.placement = placement;
    // Age-restricted users get contextual ads only, which earn less.
    info.revenue = _ageRestricted ? _config.revenuePerImpression * 0.25 : _config.revenuePerImpression;
    return info;
}

void AdMediation::Show(const std::string& adUnitId, const std::string& placement, bool rewarded)
{
    auto info = MakeInfo(adUnitId, rewarded, placement);
    // This comes before the readiness check, so a request made during an overlay fails with
    // AlreadyShowing even if its unit is not loaded.
    if (_overlay)
    {
        Post(
            [this, adUnitId, info, rewarded]
            {
                CallbacksOf(rewarded).OnAdDisplayFailedEvent.Raise(
                    adUnitId, {AlreadyShowing, "Another ad is showing"}, info);
            },
            0.0);
        return;
    }
    if (!IsReady(adUnitId, rewarded))
    {
        Post(
            [this, adUnitId, info, rewarded] {
                CallbacksOf(rewarded).OnAdDisplayFailedEvent.Raise(adUnitId, {NotReady, "Ad not ready"},
                                                                   info);
            },
            0.0);
        return;
    }
    _units[adUnitId].state = UnitState::Showing;
    _overlay = Overlay{adUnitId, placement, rewarded, MainThreadQueue::Main().Now(), false};
    // The headless timer keeps this number. If its ad was closed early and another one opened, the
    // numbers differ and the newer overlay stays up.
    const auto generation = ++_overlayGeneration;
    Post(
        [this, adUnitId, info, rewarded]
        {
            CallbacksOf(rewarded).OnAdDisplayedEvent.Raise(adUnitId, info);
            CallbacksOf(rewarded).OnAdRevenuePaidEvent.Raise(adUnitId, info);
        },
        0.0);
    if (_config.headless)
        Post(
            [this, generation]
            {
                if (_overlay && _overlayGeneration == generation)
                    Close(false);
            },
            _config.headlessDisplay);
}

bool AdMediation::PressClose()
{
    if (!_overlay)
        return false;
    Close(true);
    return true;
}

bool AdMediation::PressAd()
{
    if (!_overlay)
        return false;
    const auto info = MakeInfo(_overlay->adUnitIdentifier, _overlay->rewarded, _overlay->placement);
    const auto unit = _overlay->adUnitIdentifier;
    const bool rewarded = _overlay->rewarded;
    Post([this, unit, info, rewarded] { CallbacksOf(rewarded).OnAdClickedEvent.Raise(unit, info); }, 0.0);
    return true;
}

// Needs an overlay on screen, which both callers check first. The unit returns to Empty, so it
// must be loaded again before its next show.
void AdMediation::Close(bool /*pressedByPlayer*/)
{
    const Overlay overlay = *_overlay;
    _overlay.reset();
    _units[overlay.adUnitIdentifier].state = UnitState::Empty;
    const auto info = MakeInfo(overlay.adUnitIdentifier, overlay.rewarded, overlay.placement);
    // With the default rewardAfter of 5.0, a rewarded ad shown at 10.0 s earns its reward when
    // closed at 15.0 s or later. The reward is posted ahead of the hidden notification.
    const bool watched = MainThreadQueue::Main().Now() - overlay.shownAt >= _config.rewardAfter;
    if (overlay.rewarded && watched)
        Post(
            [this, unit = overlay.adUnitIdentifier, info] {
                Rewarded.OnAdReceivedRewardEvent.Raise(unit, Reward{"coins", 1}, info);
            },
            0.0);
    Post([this, unit = overlay.adUnitIdentifier, info, rewarded = overlay.rewarded]
         { CallbacksOf(rewarded).OnAdHiddenEvent.Raise(unit, info); },
         0.0);
}

void AdMediation::CreateBanner(const std::string& adUnitId, BannerPosition position)
{
    auto& banner = _banners[adUnitId];
    banner.position = position;
    if (adUnitId.empty() || !_initialized)
        return;
    AdInfo info{adUnitId, "BANNER", _config.networkName, {}, 0.0};
    Post([this, adUnitId, info] { Banners.OnAdLoadedEvent.Raise(adUnitId, info); }, _config.loadLatency);
}

void AdMediation::SetBannerBackgroundColor(const std::string& adUnitId, const std::string& color)
{
    _banners[adUnitId].backgroundColor = color;
}

void AdMediation::ShowBanner(const std::string& adUnitId)
{
    auto it = _banners.find(adUnitId);
    if (it == _banners.end() || adUnitId.empty())
        return;
    // Revenue is reported only on the change from hidden to visible, so repeated calls add
    // nothing. The default amount is 0.002 * 0.1 = 0.0002.
    if (!it->second.visible)
    {
        AdInfo info{adUnitId, "BANNER", _config.networkName, {}, _config.revenuePerImpression * 0.1};
        Post([this, adUnitId, info] { Banners.OnAdRevenuePaidEvent.Raise(adUnitId, info); }, 0.0);
    }
    it->second.visible = true;
}

void AdMediation::HideBanner(const std::string& adUnitId)
{
    auto it = _banners.find(adUnitId);
    if (it != _banners.end())
        it->second.visible = false;
}

const AdMediation::Banner* AdMediation::FindBanner(const std::string& adUnitId) const
{
    auto it = _banners.find(adUnitId);
    return it == _banners.end() ? nullptr : &it->second;
}
bool AdMediation::AnyBannerVisible() const
{
    for (const auto& [unit, banner] : _banners)
        if (banner.visible)
            return true;
    return false;
}
} // namespace Sdk
