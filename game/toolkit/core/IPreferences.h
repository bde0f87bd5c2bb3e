#pragma once

#include <string>

namespace Korrin::KorrinToolKit::Runtime
{
// The integers the toolkit keeps on the device ("playedTime",
// "AcceptedConcent"). The game plugs the engine's preference store in.
class IPreferences
{
public:
    virtual ~IPreferences() = default;
    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
};
} // namespace Korrin::KorrinToolKit::Runtime
