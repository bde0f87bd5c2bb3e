/*
 * Maps enumerators to fixed texts and joins them into event names. Adding, raising and listening
 * must use the same text, so changing one here renames the event for everyone who builds its name
 * this way.
 */
#include "game/toolkit/events/AdEventsNameCreator.h"

namespace Korrin::KorrinToolKit::Runtime
{
// The type comes first, with no separator: Rewarded and RewardRecieved give
// "RewardedRewardRecieved".
std::string AdEventsNameCreator::GetName(AdTypes type, AdActionsEnum action)
{
    std::string name(ToString(type));
    name += ToString(action);
    return name;
}

// Game steps have no prefix, so Start is simply "Start".
std::string AdEventsNameCreator::GetName(GameLoopEnum step)
{
    return std::string(ToString(step));
}

std::string_view AdEventsNameCreator::ToString(AdTypes type)
{
    switch (type)
    {
    case AdTypes::Banner:
        return "Banner";
    case AdTypes::Interstitial:
        return "Interstitial";
    case AdTypes::Rewarded:
        return "Rewarded";
    }
    // Reached only by a value outside the enumeration, such as a cast integer. Without a default
    // case, a compiler can warn when a new enumerator has no text.
    return "";
}

std::string_view AdEventsNameCreator::ToString(AdActionsEnum action)
{
    switch (action)
    {
    case AdActionsEnum::Undefined:
        return "Undefined";
    case AdActionsEnum::Clicked:
        return "Clicked";
    case AdActionsEnum::Shown:
        return "Shown";
    case AdActionsEnum::Failed:
        return "Failed";
    case AdActionsEnum::RewardRecieved:
        // The spelling matches the enumerator and is part of the event name, so a listener that
        // spells the name by hand must use it too.
        return "RewardRecieved";
    case AdActionsEnum::Request:
        return "Request";
    case AdActionsEnum::Loaded:
        return "Loaded";
    case AdActionsEnum::Hiden:
        return "Hiden";
    }
    return "";
}

std::string_view AdEventsNameCreator::ToString(GameLoopEnum step)
{
    switch (step)
    {
    case GameLoopEnum::Start:
        return "Start";
    case GameLoopEnum::Win:
        return "Win";
    case GameLoopEnum::Fail:
        return "Fail";
    case GameLoopEnum::Init:
        return "Init";
    case GameLoopEnum::SubscriptionClosed:
        return "SubscriptionClosed";
    case GameLoopEnum::SubscriptionShow:
        return "SubscriptionShow";
    }
    return "";
}
} // namespace Korrin::KorrinToolKit::Runtime
