#pragma once

#include "game/toolkit/core/IPreferences.h"

#include <map>

namespace Korrin::KorrinToolKit::Runtime
{
// Preferences kept in memory: what the toolkit uses until the program hands
// it the device's store, and what tests use.
class MemoryPreferences : public IPreferences
{
public:
    int GetInt(const std::string& key, int defaultValue) const override;
    void SetInt(const std::string& key, int value) override;
    bool Has(const std::string& key) const { return _values.count(key) > 0; }

private:
    std::map<std::string, int> _values;
};
} // namespace Korrin::KorrinToolKit::Runtime
