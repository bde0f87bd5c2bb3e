/*
 * Turns progression, design, ad and session notifications into JSON events in an EventLogFile, and
 * serves string settings read from remote_config.json. Events pass through Record, which drops
 * them until Initialize has found both keys for the current platform, so Initialize has to come
 * first. The settings file is read at once, but the update signal is raised later through
 * MainThreadQueue, so its handlers run during a Pump. Queued tasks hold only a weak reference to
 * the instance, and ad handlers are disconnected by the destructor, so neither runs on a destroyed
 * object.
 */
#include "sdk/GameAnalytics.h"

#include "engine/core/Log.h"
#include "sdk/AdMediation.h"
#include "sdk/Environment.h"
#include "sdk/MainThreadQueue.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace Sdk
{
struct GameAnalyticsFactory
{
    static std::shared_ptr<GameAnalytics> Make()
    {
        // The constructor is private, so std::make_shared could not call it; this friend can. A
        // shared_ptr has to own the object, because otherwise weak_from_this in Post would be
        // empty and the queued tasks would be skipped.
        return std::shared_ptr<GameAnalytics>(new GameAnalytics());
    }
};

namespace
{
std::shared_ptr<GameAnalytics>& Holder()
{
    // Built on first use. The reference to the pointer itself is handed out so that ResetForTests
    // can put a new instance in its place.
    static std::shared_ptr<GameAnalytics> instance = GameAnalyticsFactory::Make();
    return instance;
}

const char* StatusName(GameAnalytics::ProgressionStatus status)
{
    switch (status)
    {
    case GameAnalytics::ProgressionStatus::Start:
        return "Start";
    case GameAnalytics::ProgressionStatus::Complete:
        return "Complete";
    case GameAnalytics::ProgressionStatus::Fail:
        return "Fail";
    }
    return "Undefined";
}

// Starts from an empty object, so no fields gives {} and not null. The visit keeps each value's
// type: int 3 is written as 3, the text "3" as "3".
nlohmann::json ToJson(const GameAnalytics::Fields& fields)
{
    auto out = nlohmann::json::object();
    for (const auto& field : fields)
        std::visit([&out, &field](const auto& v) { out[field.first] = v; }, field.second);
    return out;
}

// Seconds between Initialize and the first update signal.
constexpr double RemoteConfigLatency = 0.5;
// A remote configuration is a few dozen values; a file far larger is not one.
constexpr std::uintmax_t MaxRemoteConfigBytes = 1 << 20;
} // namespace

// With duplicate entries for a platform the first one wins.
int GameAnalytics::Settings::IndexOf(const std::string& platform) const
{
    for (std::size_t i = 0; i < platforms.size(); ++i)
        if (platforms[i].platform == platform)
            return static_cast<int>(i);
    return -1;
}

GameAnalytics& GameAnalytics::Instance()
{
    return *Holder();
}
void GameAnalytics::ResetForTests()
{
    // Releases the old instance, so a reference taken from Instance before this call must not be
    // used after it.
    Holder() = GameAnalyticsFactory::Make();
}

GameAnalytics::~GameAnalytics()
{
    auto& ads = AdMediation::Instance();
    // The handlers captured this, so they must go before the object does. SubscribeMaxImpressions
    // stores all four ids at once, in the order used here.
    if (_impressionConnections.size() == 4)
    {
        ads.Interstitial.OnAdRevenuePaidEvent.Disconnect(_impressionConnections[0]);
        ads.Rewarded.OnAdRevenuePaidEvent.Disconnect(_impressionConnections[1]);
        ads.Banners.OnAdRevenuePaidEvent.Disconnect(_impressionConnections[2]);
        ads.MRec.OnAdRevenuePaidEvent.Disconnect(_impressionConnections[3]);
    }
}

void GameAnalytics::Post(std::function<void()> task, double delay)
{
    MainThreadQueue::Main().Post(
        [weak = weak_from_this(), task = std::move(task)]
        {
            // The tasks use a raw this, so they may run only while the instance still exists.
            if (weak.lock())
                task();
        },
        delay);
}

void GameAnalytics::Initialize()
{
    // Counts every call, including repeated and refused ones.
    ++_initializeCount;
    if (_initialized)
        return;
    const int index = _settings.IndexOf(Environment::Platform());
    // The index is tested first, so -1 never reaches the vector. A refused start leaves
    // _initialized false, and a later call with keys filled in can still succeed.
    if (index < 0 || _settings.platforms[index].gameKey.empty() ||
        _settings.platforms[index].secretKey.empty())
    {
        Engine::Log::Warning("[GameAnalytics] no game key and secret key for platform {}: not started",
                             Environment::Platform());
        return;
    }
    // Must be set before Record, which would otherwise drop session_start.
    _initialized = true;
    Record({{"event", "session_start"}, {"build", _settings.build}, {"platform", Environment::Platform()}});
    ReadRemoteConfigFile();
    Post(
        [this]
        {
            // Set before raising, so a handler that asks IsRemoteConfigsReady sees true. If the
            // last pumped time was 10.0, this runs at the first Pump at 10.5 or later.
            _remoteReady = true;
            OnRemoteConfigsUpdated.Raise();
        },
        RemoteConfigLatency);
}

void GameAnalytics::RequestTrackingAuthorization(std::function<void(TrackingStatus)> callback)
{
    if (!callback)
        return;
    // The answer is copied now, so a later SetTrackingAnswer does not change this request. Even
    // with no delay the callback waits for a Pump and does not run inside this call.
    Post([callback = std::move(callback), answer = _trackingAnswer] { callback(answer); }, 0.0);
}

// False means the file was refused with a warning. True does not promise that values were read:
// having no data directory or no file gives true as well.
bool GameAnalytics::ReadRemoteConfigFile()
{
    const auto& directory = Environment::DataDirectory();
    if (directory.empty())
        return true;
    const auto path = directory / "remote_config.json";
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status))
        return true; // no remote values: everybody keeps their defaults
    // Opening a pipe or a device would wait for a writer for ever.
    if (!std::filesystem::is_regular_file(status))
    {
        Engine::Log::Warning("{}: not a regular file; remote configuration left as it was", path.string());
        return false;
    }
    // Exactly 1048576 bytes is still accepted, one more is refused.
    if (const auto size = std::filesystem::file_size(path, ec); ec || size > MaxRemoteConfigBytes)
    {
        Engine::Log::Warning("{}: unreadable or larger than {} bytes; remote configuration left as it was",
                             path.string(), MaxRemoteConfigBytes);
        return false;
    }
    std::ifstream in(path);
    if (!in)
        return true;
    // The last argument turns exceptions off: bad JSON, an empty file included, comes back as a
    // discarded value.
    auto document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        Engine::Log::Warning("{}: not a JSON object; remote configuration left as it was", path.string());
        return false;
    }
    // Collected apart from _remoteValues, so a refusal further down leaves the old values whole.
    // Without a "configs" member the map stays empty and replaces them.
    std::map<std::string, std::string> values;
    if (document.contains("configs"))
    {
        const auto& configs = document["configs"];
        if (!configs.is_object())
        {
            Engine::Log::Warning(
                "{}: /configs must be an object of texts or numbers; remote configuration left as it was",
                path.string());
            return false;
        }
        for (const auto& [key, value] : configs.items())
        {
            // Texts are taken without the quotes dump would add; 3 becomes "3" and true becomes
            // "true". Null, arrays and nested objects lose only their own key.
            if (value.is_string())
                values[key] = value.get<std::string>();
            else if (value.is_number() || value.is_boolean())
                values[key] = value.dump();
            else
                Engine::Log::Warning("{}: /configs/{} must be a text or a number; ignored", path.string(),
                                     key);
        }
    }
    // The ids are texts; anything else is the server's mistake, not a reason
    // to stop the game: no test group, as when they are absent.
    const auto text = [&](const char* name)
    {
        const auto found = document.find(name);
        if (found == document.end())
            return std::string{};
        if (found->is_string())
            return found->get<std::string>();
        Engine::Log::Warning("{}: /{} must be a text; no A/B test group is used", path.string(), name);
        return std::string{};
    };
    // Nothing can refuse the file from here on, so the values and both ids change together.
    _remoteValues = std::move(values);
    _abTestingId = text("abTestingId");
    _abTestingVariantId = text("abTestingVariantId");
    return true;
}

void GameAnalytics::ReloadRemoteConfigs()
{
    if (!_initialized)
        return;
    // A refused file raises no signal, since nothing changed.
    if (ReadRemoteConfigFile())
        Post([this] { OnRemoteConfigsUpdated.Raise(); }, 0.0);
}

std::string GameAnalytics::GetRemoteConfigsValueAsString(const std::string& key,
                                                         const std::string& defaultValue) const
{
    auto it = _remoteValues.find(key);
    return it == _remoteValues.end() ? defaultValue : it->second;
}

void GameAnalytics::Record(nlohmann::json event)
{
    if (!_initialized)
    {
        // The real SDK refuses events before it starts; say so once.
        if (!_warnedNotInitialized)
            Engine::Log::Warning("[GameAnalytics] event {} dropped: SDK not initialised",
                                 event.value("event", ""));
        // Stays set, so only the first dropped event is logged.
        _warnedNotInitialized = true;
        return;
    }
    _report.Append("GameAnalytics", std::move(event));
}

void GameAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                        const std::string& progression02, const std::string& progression03,
                                        const Fields& fields)
{
    // Three plain strings in braces become a JSON array. Unused levels stay in it as "", which
    // keeps the positions fixed.
    Record({{"event", "progression"},
            {"status", StatusName(status)},
            {"progression", {progression01, progression02, progression03}},
            {"fields", ToJson(fields)}});
}

void GameAnalytics::AddDesignEvent(const std::string& eventName, const Fields& fields)
{
    Record({{"event", "design"}, {"name", eventName}, {"fields", ToJson(fields)}});
}

void GameAnalytics::AddAdEvent(const std::string& action, const std::string& adType,
                               const std::string& sdkName, const std::string& placement)
{
    // The ad SDK's name goes under "adSdk" because EventLogFile::Append writes its own "sdk"
    // member over any present.
    Record({{"event", "ad"},
            {"action", action},
            {"adType", adType},
            {"adSdk", sdkName},
            {"placement", placement}});
}

void GameAnalytics::SubscribeMaxImpressions()
{
    // A second subscription would record each paid impression twice.
    if (!_impressionConnections.empty())
        return;
    auto record = [this](const std::string& unit, const AdInfo& info)
    {
        Record({{"event", "ad_impression"},
                {"adUnit", unit},
                {"format", info.adFormat},
                {"network", info.networkName},
                {"revenue", info.revenue}});
    };
    auto& ads = AdMediation::Instance();
    _impressionConnections = {ads.Interstitial.OnAdRevenuePaidEvent.Connect(record),
                              ads.Rewarded.OnAdRevenuePaidEvent.Connect(record),
                              ads.Banners.OnAdRevenuePaidEvent.Connect(record),
                              ads.MRec.OnAdRevenuePaidEvent.Connect(record)};
}
} // namespace Sdk
