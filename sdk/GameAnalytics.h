#pragma once

#include "sdk/EventLogFile.h"
#include "sdk/Signal.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Sdk
{
// Local stand-in for the game-analytics SDK: configuration with keys per
// platform, progression and design events written to analytics.jsonl, remote
// configuration values and A/B-testing ids read from remote_config.json in the
// data directory, and the tracking-authorisation request of iOS.
class GameAnalytics : public std::enable_shared_from_this<GameAnalytics>
{
public:
    enum class ProgressionStatus
    {
        Start,
        Complete,
        Fail,
    };
    enum class TrackingStatus
    {
        NotDetermined,
        Restricted,
        Denied,
        Authorized,
    };

    struct PlatformKeys
    {
        std::string platform;
        std::string gameKey;
        std::string secretKey;
    };
    struct Settings
    {
        std::vector<PlatformKeys> platforms;
        std::string build;
        bool manualSessionHandling = false;

        // Index of the platform's entry, or -1.
        int IndexOf(const std::string& platform) const;
    };

    using FieldValue = std::variant<int, double, std::string>;
    using Fields = std::map<std::string, FieldValue>;

    static GameAnalytics& Instance();
    static void ResetForTests();

    Settings& GetSettings() { return _settings; }
    void SetEnabledManualSessionHandling(bool manual) { _settings.manualSessionHandling = manual; }
    void ConfigureBuild(std::string build) { _settings.build = std::move(build); }

    // Starts the SDK with the keys of the current platform; missing keys leave
    // it off with a warning. Reads the remote configuration and reports it
    // updated shortly after.
    void Initialize();
    bool IsInitialized() const { return _initialized; }
    int InitializeCount() const { return _initializeCount; }

    // The answer comes on the main thread; the stand-in answers `answer`.
    void RequestTrackingAuthorization(std::function<void(TrackingStatus)> callback);
    void SetTrackingAnswer(TrackingStatus answer) { _trackingAnswer = answer; }

    void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                             const std::string& progression02, const std::string& progression03,
                             const Fields& fields = {});
    void AddDesignEvent(const std::string& eventName, const Fields& fields = {});
    void AddAdEvent(const std::string& action, const std::string& adType, const std::string& sdkName,
                    const std::string& placement);

    // Remote configuration. Values are texts; an absent key gives the default.
    std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) const;
    bool IsRemoteConfigsReady() const { return _remoteReady; }
    // Reads remote_config.json again and, when it changed nothing wrong,
    // reports the update.
    void ReloadRemoteConfigs();
    Signal<> OnRemoteConfigsUpdated;
    const std::string& GetABTestingId() const { return _abTestingId; }
    const std::string& GetABTestingVariantId() const { return _abTestingVariantId; }

    // The built-in ad-revenue integration with the ad-mediation SDK.
    void SubscribeMaxImpressions();
    bool IsSubscribedToImpressions() const { return !_impressionConnections.empty(); }

    const EventLogFile& Report() const { return _report; }
    ~GameAnalytics();

private:
    GameAnalytics() = default;
    friend struct GameAnalyticsFactory;
    bool ReadRemoteConfigFile();
    void Record(nlohmann::json event);
    void Post(std::function<void()> task, double delay);

    Settings _settings;
    bool _initialized = false;
    int _initializeCount = 0;
    bool _remoteReady = false;
    bool _warnedNotInitialized = false;
    TrackingStatus _trackingAnswer = TrackingStatus::Authorized;
    std::map<std::string, std::string> _remoteValues;
    std::string _abTestingId;
    std::string _abTestingVariantId;
    std::vector<std::uint64_t> _impressionConnections;
    EventLogFile _report;
};
} // namespace Sdk
