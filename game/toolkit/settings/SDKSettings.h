#pragma once

#include "game/toolkit/settings/AdsSettings.h"
#include "game/toolkit/settings/RateUsSettings.h"
#include "game/toolkit/settings/SubscriptionSettings.h"
#include "game/toolkit/settings/UserConcentSettings.h"

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Korrin::KorrinToolKit::Runtime
{
// The toolkit's settings asset: advertising, consent, subscription and rating
// settings, and the encrypted key file with the SDK keys. Loaded on demand
// from content/toolkit/SdkKeySettings.json and dropped again after start-up,
// so the keys are not kept in memory longer than needed.
class SDKSettings
{
public:
    // The key file's plain form: {"keys": [{"_keyName": ..., "_key": ...}, ...]}.
    struct Key
    {
        std::string _keyName;
        std::string _key;
    };
    struct Keys
    {
        std::vector<Key> keys;
    };

    static constexpr const char* ResourcePath = "KorrinGames/SdkKeySettings";

    // Loads the asset when none is held. A missing or broken asset is
    // reported and gives the records' defaults with no key file.
    static SDKSettings& Instance();
    // Assigning none unloads the held asset (the next read loads it again);
    // assigning anything else is ignored.
    static void AssignInstance(std::unique_ptr<SDKSettings> settings);
    static bool IsLoaded();
    // Puts an asset in place of the held one (tests).
    static void ReplaceForTests(std::unique_ptr<SDKSettings> settings);

    // Folders searched, in order, for the asset and for the key file it names.
    // By default: the build's generated content, then content/.
    static void SetSearchRoots(std::vector<std::filesystem::path> roots);
    // The build's generated content, then the given content folder (the
    // program's --content).
    static void UseContentFolder(const std::filesystem::path& contentDirectory);
    static const std::vector<std::filesystem::path>& SearchRoots();

    // Reads an asset file; on failure `error` names the file, the JSON
    // pointer and what was expected.
    static std::unique_ptr<SDKSettings> LoadFile(const std::filesystem::path& file, std::string& error);
    // For content validation: what is wrong with the asset under a content
    // folder or with the key file it names (looked up as UseContentFolder
    // would), or empty text when both read well.
    static std::string Validate(const std::filesystem::path& contentDirectory);

    const AdsSettings& adsSettings() const { return _adsSettings; }
    const UserConcentSettings& userConcentSettings() const { return _userConcentSettings; }
    const SubscriptionSettings& subscriptionSettings() const { return _subscriptionSettings; }
    const RateUsSettings& rateUsSettings() const { return _rateUsSettings; }

    // Name -> key, from a fresh decryption of the key file. Empty when the
    // file cannot be opened (reported once per loaded asset).
    std::map<std::string, std::string> Decrypt() const;
    // Decrypts the whole file again on every call; an unknown name is
    // reported and gives empty text.
    std::string GetKey(const std::string& keyName) const;

    // Turns a decrypted key file into its keys; on failure `error` says why.
    static std::optional<Keys> ParseKeys(const std::string& plainText, std::string& error);

    // The asset as the key-file text it names (tests build assets in memory).
    void SetKeyFileText(std::string text, std::string origin);
    const std::string& KeyFileOrigin() const { return _keyFileOrigin; }

    AdsSettings _adsSettings;
    UserConcentSettings _userConcentSettings;
    SubscriptionSettings _subscriptionSettings;
    RateUsSettings _rateUsSettings;

private:
    static std::vector<std::filesystem::path> RootsFor(const std::filesystem::path& contentDirectory);
    static std::unique_ptr<SDKSettings> LoadFile(const std::filesystem::path& file, std::string& error,
                                                 const std::vector<std::filesystem::path>& roots);
    std::optional<Keys> OpenKeyFile() const;
    void ReportKeyFileError(const std::string& error) const;

    std::string _textKeys;      // the key file's Base64 text
    std::string _keyFileOrigin; // where it came from, for messages
    std::string _keyFileError;  // a problem found while loading the asset
    mutable bool _keyFileErrorReported = false;
};
} // namespace Korrin::KorrinToolKit::Runtime
