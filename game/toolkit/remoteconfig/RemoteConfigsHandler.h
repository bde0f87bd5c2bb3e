#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Korrin::KorrinToolKit::Runtime
{
// A source of remote configuration values. This base has none: it logs the
// question and answers empty text, which leaves every caller on its default.
class RemoteConfigsHandler
{
public:
    using Callback = std::function<void()>;
    virtual ~RemoteConfigsHandler() = default;

    virtual void RegisterUpdate(Callback callback);
    virtual std::string GetValue(const std::string& name, const std::string& defaultValue);
    virtual void LogValues(const std::string& name, const std::string& defaultValue);

protected:
    // Tells everybody registered that new values arrived.
    void InvokeConfigUpdate();

    std::vector<Callback> _OnConfigUpdated;
};
} // namespace Korrin::KorrinToolKit::Runtime
