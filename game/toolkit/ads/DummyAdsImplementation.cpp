/*
 * Plays the part of an ad network without showing anything. The constructor registers the shown
 * and hidden events for interstitials and rewarded ads, the show methods raise them straight away,
 * and the destructor takes them off the bus. A whole ad, from shown to hidden, is over before the
 * show method returns.
 */
#include "game/toolkit/ads/DummyAdsImplementation.h"

#include "game/toolkit/core/KorrinGamesLoger.h"
#include "game/toolkit/events/AdEventsNameCreator.h"

namespace Korrin::KorrinToolKit::Runtime
{
namespace
{
std::string Name(AdTypes type, AdActionsEnum action)
{
    return AdEventsNameCreator::GetName(type, action);
}

void Raise(const EventsObserver::RaiseCallback& raise, const std::string& label)
{
    if (raise)
        raise(label, 1);
}

// An empty callback is taken to mean that the name is not this object's, so the bus entry is left
// alone; removing it could cut off another owner of the same name.
void RemoveIfOurs(const EventsObserver::RaiseCallback& raise, const std::string& name)
{
    if (raise)
        EventsObserver::Instance().RemoveEvent(name);
}
} // namespace

DummyAdsImplementation::DummyAdsImplementation()
{
    auto& bus = EventsObserver::Instance();
    _OnInterShown = bus.AddEvent(Name(AdTypes::Interstitial, AdActionsEnum::Shown));
    _OnRWShown = bus.AddEvent(Name(AdTypes::Rewarded, AdActionsEnum::Shown));
    _OnInterHiden = bus.AddEvent(Name(AdTypes::Interstitial, AdActionsEnum::Hiden));
    _OnRWHiden = bus.AddEvent(Name(AdTypes::Rewarded, AdActionsEnum::Hiden));
}

DummyAdsImplementation::~DummyAdsImplementation()
{
    RemoveIfOurs(_OnInterShown, Name(AdTypes::Interstitial, AdActionsEnum::Shown));
    RemoveIfOurs(_OnRWShown, Name(AdTypes::Rewarded, AdActionsEnum::Shown));
    RemoveIfOurs(_OnInterHiden, Name(AdTypes::Interstitial, AdActionsEnum::Hiden));
    RemoveIfOurs(_OnRWHiden, Name(AdTypes::Rewarded, AdActionsEnum::Hiden));
}

void DummyAdsImplementation::ShowInterstitial(const std::string& placementID)
{
    KorrinGamesLoger::DebugLog("Show Dummy inter " + placementID);
    // Shown is raised before hidden, so listeners that pair the two see them in the order of a
    // real ad.
    Raise(_OnInterShown, "InterShow " + placementID);
    Raise(_OnInterHiden, "InterHiden " + placementID);
}

void DummyAdsImplementation::ShowRewarded(const std::string& placementId, Callback rwCompleted,
                                          Callback rwClosed)
{
    KorrinGamesLoger::DebugLog("Show Dummy rw " + placementId);
    // Either callback may be empty and is tested first, as calling an empty std::function throws.
    // Both run inside this call, before the bus events are raised.
    if (rwClosed)
        rwClosed();
    if (rwCompleted)
        rwCompleted();
    Raise(_OnRWShown, "RWShow " + placementId);
    Raise(_OnRWHiden, "RWHiden " + placementId);
}

void DummyAdsImplementation::ShowBanner()
{
    KorrinGamesLoger::DebugLog("Show Dummy banner");
}
void DummyAdsImplementation::HideBanner()
{
    KorrinGamesLoger::DebugLog("Hide Dummy banner");
}
} // namespace Korrin::KorrinToolKit::Runtime
