#include "game/toolkit/KorrinToolKit.h"

#include "game/toolkit/ImplementationsFactory.h"
#include "game/toolkit/core/KorrinGamesLoger.h"
#include "game/toolkit/settings/SDKSettings.h"

namespace Korrin::KorrinToolKit::Runtime
{
namespace
{
// The root lives until the process ends and is never torn down at exit:
// its parts unsubscribe from the bus and read static names, which the exit
// handlers may already have destroyed.
std::unique_ptr<KorrinToolKit>& Holder()
{
    static auto* toolkit = new std::unique_ptr<KorrinToolKit>();
    return *toolkit;
}
} // namespace

KorrinToolKit& KorrinToolKit::Instance()
{
    auto& toolkit = Holder();
    if (!toolkit)
        toolkit = std::make_unique<KorrinToolKit>();
    return *toolkit;
}

void KorrinToolKit::SetInstance(std::unique_ptr<KorrinToolKit> toolkit)
{
    if (Holder())
    {
        KorrinGamesLoger::DebugError("General SDK Instance already exists");
        return;
    }
    Holder() = std::move(toolkit);
}

void KorrinToolKit::ResetForTests()
{
    Holder().reset();
}

KorrinToolKit::~KorrinToolKit()
{
    // Listeners first, owners of the events last: the reverse of Initilize.
    _subscriptionManager.reset();
    _rateUsManager.reset();
    _analyticsManager.reset();
    _adManager.reset();
    _adsLimiter.reset();
    _fallbackDesignEvents.reset();
    _fallbackRewarded.reset();
    _rateUsImpl.reset();
    _analyticsImpl.reset();
    _interstitialImpl.reset();
    _remoteConfigHandler.reset();
    while (!_sdkInits.empty())
        _sdkInits.pop_back();
    _subscriptionImpl.reset();
}

void KorrinToolKit::Initilize(std::function<void()> onFirstSubscriptionClosed)
{
    if (_wasInitialized)
    {
        KorrinGamesLoger::DebugError("KorrinToolKit was already initialized");
        return;
    }
    _wasInitialized = true;
    const auto& settings = SDKSettings::Instance();

    _subscriptionImpl = ImplementationsFactory::CreateSubscriptionImplementation();
    _sdkInits = ImplementationsFactory::CreateSDKinits();
    for (auto& init : _sdkInits)
        init->Initilize();
    _remoteConfigHandler = ImplementationsFactory::GetRemoteConfigHandler();

    _interstitialImpl = ImplementationsFactory::CreateInterstitialImplementation();
    _rewardedImpl = dynamic_cast<IRewardedAd*>(_interstitialImpl.get());
    if (!_rewardedImpl)
    {
        // Only a custom interstitial object can lack rewarded ads; give it the real choice.
        _fallbackRewarded = ImplementationsFactory::CreateRewardedImplementation();
        _rewardedImpl = _fallbackRewarded.get();
    }

    _analyticsImpl = ImplementationsFactory::CreateAnalyticEventsImplementation();
    _designEventsImpl = dynamic_cast<IDesignEvent*>(_analyticsImpl.get());
    if (!_designEventsImpl)
    {
        _fallbackDesignEvents = ImplementationsFactory::CreateDesignEventsImplementation();
        _designEventsImpl = _fallbackDesignEvents.get();
    }
    _rateUsImpl = ImplementationsFactory::CreateRateUsImplementation();

    _adsLimiter = AdsLimiter::Create(*_remoteConfigHandler, settings.adsSettings());
    _adManager = std::make_unique<AdManager>(*_interstitialImpl, *_rewardedImpl, *_adsLimiter,
                                             settings.adsSettings().automaticInterOnComleteLevel);
    _analyticsManager = std::make_unique<AnalytycsManager>(*_analyticsImpl, *_designEventsImpl);
    _rateUsManager = std::make_unique<RateUsManager>(*_rateUsImpl, settings.rateUsSettings());
    _subscriptionManager =
        std::make_unique<SubscriptionsManager>(*_subscriptionImpl, settings.subscriptionSettings());

    _subscriptionManager->FirstSubscription(onFirstSubscriptionClosed ? std::move(onFirstSubscriptionClosed)
                                                                      : std::function<void()>([] {}));
    // The keys are not needed any more; the next read loads the asset again.
    SDKSettings::AssignInstance(nullptr);
}
} // namespace Korrin::KorrinToolKit::Runtime
