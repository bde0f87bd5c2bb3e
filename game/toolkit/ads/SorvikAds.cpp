/*
 * Registers the shown and hidden events for interstitials and rewarded ads for as long as the
 * object lives, but never raises them. The constructor stores what the bus returns, and the
 * destructor uses those callbacks to decide which names to remove.
 */
#include "game/toolkit/ads/SorvikAds.h"

#include "game/toolkit/events/AdEventsNameCreator.h"

namespace Korrin::KorrinToolKit::Runtime
{
namespace
{
std::string Name(AdTypes type, AdActionsEnum action)
{
    return AdEventsNameCreator::GetName(type, action);
}
} // namespace

SorvikAds::SorvikAds()
{
    auto& bus = EventsObserver::Instance();
    _OnInterShown = bus.AddEvent(Name(AdTypes::Interstitial, AdActionsEnum::Shown));
    _OnRWShown = bus.AddEvent(Name(AdTypes::Rewarded, AdActionsEnum::Shown));
    _OnInterHiden = bus.AddEvent(Name(AdTypes::Interstitial, AdActionsEnum::Hiden));
    _OnRWHiden = bus.AddEvent(Name(AdTypes::Rewarded, AdActionsEnum::Hiden));
}

SorvikAds::~SorvikAds()
{
    auto& bus = EventsObserver::Instance();
    // Only names for which the bus returned a usable callback are removed, so an event registered
    // elsewhere under the same name survives.
    if (_OnInterShown)
        bus.RemoveEvent(Name(AdTypes::Interstitial, AdActionsEnum::Shown));
    if (_OnRWShown)
        bus.RemoveEvent(Name(AdTypes::Rewarded, AdActionsEnum::Shown));
    if (_OnInterHiden)
        bus.RemoveEvent(Name(AdTypes::Interstitial, AdActionsEnum::Hiden));
    if (_OnRWHiden)
        bus.RemoveEvent(Name(AdTypes::Rewarded, AdActionsEnum::Hiden));
}
} // namespace Korrin::KorrinToolKit::Runtime
