#pragma once

#include <map>
#include <string>

namespace Korrin::KorrinToolKit::Runtime
{
// Receives free-form design events: a name and text values under their keys.
class IDesignEvent
{
public:
    using Values = std::map<std::string, std::string>;
    virtual ~IDesignEvent() = default;
    virtual void SendDesignEvent(const std::string& eventName, const Values& values) = 0;
};
} // namespace Korrin::KorrinToolKit::Runtime
