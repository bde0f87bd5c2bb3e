#pragma once

#include "game/toolkit/core/IPreferences.h"

namespace Engine
{
class PreferenceStore;
}

namespace Korrin::KorrinToolKit::Runtime
{
// The device's preference store as the toolkit sees it. The program hands one
// to ToolkitPreferences::Use at start-up.
class EnginePreferences : public IPreferences
{
public:
    explicit EnginePreferences(Engine::PreferenceStore& store) : _store(store) {}
    int GetInt(const std::string& key, int defaultValue) const override;
    void SetInt(const std::string& key, int value) override;

private:
    Engine::PreferenceStore& _store;
};
} // namespace Korrin::KorrinToolKit::Runtime
