#pragma once

#include <string>

namespace Sdk
{
// Why the ad-mediation stand-in could not load or show an ad.
struct ErrorInfo
{
    int code = 0;
    std::string message;
};
} // namespace Sdk
