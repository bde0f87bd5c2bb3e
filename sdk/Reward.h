#pragma once

#include <string>

namespace Sdk
{
// The reward a rewarded ad grants when it was watched to the end.
struct Reward
{
    std::string label;
    int amount = 0;
};
} // namespace Sdk
