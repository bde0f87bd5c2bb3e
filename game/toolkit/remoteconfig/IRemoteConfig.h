#pragma once

namespace Korrin::KorrinToolKit::Runtime
{
class RemoteConfigsHandler;

// Something whose values a remote configuration may override.
class IRemoteConfig
{
public:
    virtual ~IRemoteConfig() = default;
    virtual void UpdateConfigs() = 0;
    virtual void Init(RemoteConfigsHandler& handler) = 0;
};
} // namespace Korrin::KorrinToolKit::Runtime
