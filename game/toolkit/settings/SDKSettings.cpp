/*
 * Loads the toolkit's settings from a JSON asset and reads in the encrypted key file which that
 * asset names. One settings object is held per process: Instance loads it on first use and falls
 * back to defaults when loading fails. A bad field makes the whole load fail, while trouble with
 * the key file is only stored as text in an otherwise usable object. Decrypt and GetKey open the
 * key text anew on each call and do not store the plain keys. Search folders must be set before
 * the first Instance call to affect what it loads.
 */
#include "game/toolkit/settings/SDKSettings.h"

#include "engine/core/Log.h"
#include "game/toolkit/core/KorrinGamesLoger.h"
#include "game/toolkit/settings/Encryption.h"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace Korrin::KorrinToolKit::Runtime
{
namespace
{
using nlohmann::json;

// Relative to a search root; Instance tries it under each root, Validate under the one content
// folder it is given.
constexpr const char* AssetFile = "toolkit/SdkKeySettings.json";

// The single owner of the process's settings. Being a function-local static, it is built on first
// use, whatever the order in which other statics start.
std::unique_ptr<SDKSettings>& Held()
{
    static std::unique_ptr<SDKSettings> settings;
    return settings;
}

std::vector<std::filesystem::path> DefaultRoots()
{
    std::vector<std::filesystem::path> roots;
#ifdef LONGSHOT_TOOLKIT_GENERATED_DIR
    // Goes in before the content folder because Find takes the first match: a generated file hides
    // one of the same relative path in the content folder.
    roots.emplace_back(LONGSHOT_TOOLKIT_GENERATED_DIR);
#endif
#ifdef LONGSHOT_TOOLKIT_CONTENT_DIR
    roots.emplace_back(LONGSHOT_TOOLKIT_CONTENT_DIR);
#endif
    return roots;
}

// The list starts as DefaultRoots and is changed in place afterwards, so a later Find without its
// own roots sees the new folders.
std::vector<std::filesystem::path>& Roots()
{
    static std::vector<std::filesystem::path> roots = DefaultRoots();
    return roots;
}

// Reads one member if present; a member of the wrong type is an error naming
// its pointer. Absent members keep the record's default.
class FieldReader
{
public:
    // Keeps references to the object and the error text, so both must outlive the reader. Readers
    // sharing one error text also share its stop signal.
    FieldReader(const json& object, std::string pointer, std::string& error)
        : _object(object), _pointer(std::move(pointer)), _error(error)
    {
    }

    void Bool(const char* name, bool& target) { Read(name, target, json::value_t::boolean, "true or false"); }
    void Int(const char* name, int& target)
    {
        // Absence is settled first because indexing a const JSON object with a missing name is
        // undefined behaviour.
        if (!Has(name))
            return;
        const auto& value = _object[name];
        // A number written with a fraction, such as 30.0, is stored as floating point and is
        // refused here.
        if (!value.is_number_integer())
            return Expected(name, "a whole number");
        // Read in a wider type so the range can be tested before narrowing: 3000000000 exceeds
        // 2147483647 and is reported instead of wrapping.
        const auto number = value.get<long long>();
        if (number < INT32_MIN || number > INT32_MAX)
            return Expected(name, "a whole number that fits 32 bits");
        target = static_cast<int>(number);
    }
    void Text(const char* name, std::string& target) { Read(name, target, json::value_t::string, "a text"); }

private:
    // Once an error is recorded every further member counts as absent, so the first error is kept
    // and later reads leave their targets alone.
    bool Has(const char* name) const { return _error.empty() && _object.contains(name); }
    template <typename T> void Read(const char* name, T& target, json::value_t type, const char* expected)
    {
        if (!Has(name))
            return;
        const auto& value = _object[name];
        // The type must match exactly, with no conversion: 1 is not accepted for true, and a
        // member present as null is an error rather than an absent one.
        if (value.type() != type)
            return Expected(name, expected);
        target = value.get<T>();
    }
    void Expected(const char* name, const char* what)
    {
        // With the pointer "/_adsSettings" and the name "isEnabled" this gives
        // "/_adsSettings/isEnabled: expected true or false".
        _error = _pointer + "/" + name + ": expected " + what;
    }

    const json& _object;
    std::string _pointer;
    std::string& _error;
};

// A null result means either an absent section, which leaves its defaults, or an error; only the
// error text tells them apart. The returned pointer refers into the document and is good only
// while that lives unchanged.
const json* Section(const json& document, const char* name, std::string& error)
{
    if (!error.empty() || !document.contains(name))
        return nullptr;
    const auto& section = document[name];
    if (!section.is_object())
    {
        error = std::string("/") + name + ": expected an object";
        return nullptr;
    }
    return &section;
}

bool IsInside(const std::filesystem::path& relative)
{
    // The root name is tested as well because on Windows a path such as "C:keys.txt" is not
    // absolute yet still names a drive.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name())
        return false;
    // Compares whole path parts, so "a/../b" is refused while a file called "a..b" passes.
    for (const auto& part : relative)
        if (part == "..")
            return false;
    return true;
}

std::optional<std::filesystem::path> Find(const std::filesystem::path& relative,
                                          const std::vector<std::filesystem::path>& roots = Roots())
{
    for (const auto& root : roots)
    {
        const auto candidate = root / relative;
        // Taking an error code makes a folder that cannot be examined count as having no such
        // file, so the search goes on to the next root instead of throwing.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(candidate, ignored))
            return candidate;
    }
    return std::nullopt;
}
} // namespace

SDKSettings& SDKSettings::Instance()
{
    auto& held = Held();
    if (held)
        return *held;
    std::string error;
    if (auto file = Find(AssetFile))
        held = LoadFile(*file, error);
    else
        error = std::string(AssetFile) + ": not found in the content folders";
    if (!held)
    {
        // Keep the game running with the defaults: without keys every SDK
        // simply stays off and says so.
        Engine::Log::Error("Toolkit settings {}: {}; using the defaults with no SDK keys", ResourcePath,
                           error);
        // Holding the defaults also means later calls return them at once, without trying the file
        // or logging again.
        held = std::make_unique<SDKSettings>();
        held->_keyFileError = "the settings asset could not be read";
        // The failure has just been logged, so it is marked as reported; later key requests then
        // come back empty without a second message.
        held->_keyFileErrorReported = true;
    }
    return *held;
}

void SDKSettings::AssignInstance(std::unique_ptr<SDKSettings> settings)
{
    if (!settings)
        Held().reset();
}

bool SDKSettings::IsLoaded()
{
    return Held() != nullptr;
}

void SDKSettings::ReplaceForTests(std::unique_ptr<SDKSettings> settings)
{
    // Destroys the previous object, so references obtained from Instance before this are no longer
    // valid. Passing null makes the next Instance call load from disk again.
    Held() = std::move(settings);
}

void SDKSettings::SetSearchRoots(std::vector<std::filesystem::path> roots)
{
    // Settings already held are not reloaded; only later lookups use the new folders.
    Roots() = std::move(roots);
}
const std::vector<std::filesystem::path>& SDKSettings::SearchRoots()
{
    return Roots();
}

void SDKSettings::UseContentFolder(const std::filesystem::path& contentDirectory)
{
    Roots() = RootsFor(contentDirectory);
}

// Builds the list without touching the shared one, which lets Validate check a folder without
// changing where the running program looks.
std::vector<std::filesystem::path> SDKSettings::RootsFor(const std::filesystem::path& contentDirectory)
{
    std::vector<std::filesystem::path> roots;
#ifdef LONGSHOT_TOOLKIT_GENERATED_DIR
    roots.emplace_back(LONGSHOT_TOOLKIT_GENERATED_DIR);
#endif
    roots.push_back(contentDirectory);
    return roots;
}

std::unique_ptr<SDKSettings> SDKSettings::LoadFile(const std::filesystem::path& file, std::string& error)
{
    return LoadFile(file, error, Roots());
}

// Returns null and fills the error for an unreadable file, bad JSON or a wrongly typed field. A
// missing or misnamed key file still gives an object, with the reason in _keyFileError.
std::unique_ptr<SDKSettings> SDKSettings::LoadFile(const std::filesystem::path& file, std::string& error,
                                                   const std::vector<std::filesystem::path>& roots)
{
    std::ifstream in(file);
    if (!in)
    {
        error = file.string() + ": cannot be read";
        return nullptr;
    }
    json document;
    try
    {
        document = json::parse(in);
    }
    catch (const json::parse_error& e)
    {
        error = file.string() + ": not valid JSON (" + e.what() + ")";
        return nullptr;
    }
    if (!document.is_object())
    {
        error = file.string() + ": (root): expected an object";
        return nullptr;
    }

    auto settings = std::make_unique<SDKSettings>();
    std::string fieldError;
    std::string textKeys;
    // The empty pointer stands for the document's root, so an error here reads "/_textKeys:
    // expected a text".
    FieldReader(document, "", fieldError).Text("_textKeys", textKeys);
    if (const auto* ads = Section(document, "_adsSettings", fieldError))
    {
        FieldReader r(*ads, "/_adsSettings", fieldError);
        auto& a = settings->_adsSettings;
        r.Bool("automaticInterOnComleteLevel", a.automaticInterOnComleteLevel);
        r.Bool("isEnabled", a.isEnabled);
        r.Bool("useMinLevels", a.useMinLevels);
        r.Int("minLevelToShowAd", a.minLevelToShowAd);
        r.Int("minPlaytimeToShowAd", a.minPlaytimeToShowAd);
        r.Int("interstitialCD_aInter", a.interstitialCD_aInter);
        r.Int("interstitialCD_aRewarded", a.interstitialCD_aRewarded);
        r.Bool("AgeRestrictedUser", a.AgeRestrictedUser);
        r.Bool("DoNotSell", a.DoNotSell);
        r.Bool("MediatorDebbuging", a.MediatorDebbuging);
    }
    if (const auto* consent = Section(document, "_userConcentSettings", fieldError))
    {
        FieldReader r(*consent, "/_userConcentSettings", fieldError);
        r.Text("_concentWindow", settings->_userConcentSettings._concentWindow);
        r.Text("_privacyPolicyLink", settings->_userConcentSettings._privacyPolicyLink);
    }
    if (const auto* subscription = Section(document, "_subscriptionSettings", fieldError))
    {
        FieldReader r(*subscription, "/_subscriptionSettings", fieldError);
        r.Bool("isEnabled", settings->_subscriptionSettings.isEnabled);
        r.Int("showSubscriptionEvery", settings->_subscriptionSettings.showSubscriptionEvery);
    }
    if (const auto* rateUs = Section(document, "_rateUsSettings", fieldError))
    {
        FieldReader r(*rateUs, "/_rateUsSettings", fieldError);
        r.Bool("IsRateUsEnabled", settings->_rateUsSettings.IsRateUsEnabled);
        r.Int("shouldShowRateUsEveryNLevels", settings->_rateUsSettings.shouldShowRateUsEveryNLevels);
    }
    // One check is enough for all sections, since the first error blocks every read after it. The
    // partly filled object is dropped, so callers never see a mix of file values and defaults
    // caused by an error.
    if (!fieldError.empty())
    {
        error = file.string() + ": " + fieldError;
        return nullptr;
    }

    // The key file is looked up like every asset: only below the content
    // folders, never through an absolute path or "..".
    settings->_keyFileOrigin = textKeys;
    if (textKeys.empty())
        settings->_keyFileError = "the settings name no key file (/_textKeys)";
    else if (!IsInside(textKeys))
        settings->_keyFileError = "/_textKeys must be a path inside the content folders";
    else if (auto keyFile = Find(textKeys, roots))
    {
        // Binary mode keeps the bytes as they are on disk. The text is stored still encrypted.
        std::ifstream keyIn(*keyFile, std::ios::binary);
        std::stringstream text;
        text << keyIn.rdbuf();
        settings->_textKeys = text.str();
        // Until here the origin was the name given in the asset; now it is the path actually
        // found, which is what error messages show.
        settings->_keyFileOrigin = keyFile->string();
    }
    else
        settings->_keyFileError = "not found in the content folders (is the build's key file generated?)";
    return settings;
}

std::string SDKSettings::Validate(const std::filesystem::path& contentDirectory)
{
    const auto file = contentDirectory / AssetFile;
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored))
        return file.string() + ": missing (the toolkit settings asset)";
    std::string error;
    // Uses the folders for the given directory rather than the shared ones, and leaves the held
    // settings alone.
    const auto settings = LoadFile(file, error, RootsFor(contentDirectory));
    if (!settings)
        return error;
    // The key file it names must open as the game would open it, or every
    // SDK starts without its keys. Only what is wrong is told, never a key.
    const std::string keyFile =
        settings->_keyFileOrigin.empty() ? std::string("/_textKeys") : settings->_keyFileOrigin;
    if (!settings->_keyFileError.empty())
        return file.string() + ": key file " + keyFile + ": " + settings->_keyFileError;
    const auto plain = Encryption::TryAESDecryption(settings->_textKeys);
    if (!plain.ok)
        return "key file " + keyFile + ": " + plain.error;
    // Only success matters here; the parsed keys are discarded at once. An empty return means that
    // every step passed.
    if (!ParseKeys(plain.text, error))
        return "key file " + keyFile + ": " + error;
    return {};
}

void SDKSettings::SetKeyFileText(std::string text, std::string origin)
{
    _textKeys = std::move(text);
    _keyFileOrigin = std::move(origin);
    // Clearing the old error lets OpenKeyFile try the new text, and resetting the flag lets a
    // failure of that text be logged once more.
    _keyFileError.clear();
    _keyFileErrorReported = false;
}

std::optional<SDKSettings::Keys> SDKSettings::ParseKeys(const std::string& plainText, std::string& error)
{
    // Parsing without exceptions gives a discarded value for bad JSON, so wrong plain text is an
    // ordinary error result.
    const auto document = json::parse(plainText, nullptr, false);
    if (document.is_discarded())
    {
        error = "the decrypted key file is not valid JSON";
        return std::nullopt;
    }
    if (!document.is_object() || !document.contains("keys") || !document["keys"].is_array())
    {
        error = "/keys: expected an array of {\"_keyName\", \"_key\"} objects";
        return std::nullopt;
    }
    Keys keys;
    const auto& list = document["keys"];
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const auto& entry = list[i];
        // The index counts from zero, so a numeric "_key" in the second entry is reported as
        // "/keys/1/_key: expected a text". One bad entry rejects the whole list.
        const std::string pointer = "/keys/" + std::to_string(i);
        if (!entry.is_object())
        {
            error = pointer + ": expected an object";
            return std::nullopt;
        }
        Key key;
        std::string fieldError;
        FieldReader r(entry, pointer, fieldError);
        r.Text("_keyName", key._keyName);
        r.Text("_key", key._key);
        // The reader passes over absent members, so the required name needs its own test. A
        // missing "_key" is accepted and leaves that key empty.
        if (fieldError.empty() && !entry.contains("_keyName"))
            fieldError = pointer + "/_keyName: expected a text";
        if (!fieldError.empty())
        {
            error = fieldError;
            return std::nullopt;
        }
        keys.keys.push_back(std::move(key));
    }
    return keys;
}

void SDKSettings::ReportKeyFileError(const std::string& error) const
{
    // Every Decrypt and GetKey call opens the file again, so without this flag one broken key file
    // would be logged for each key asked for.
    if (_keyFileErrorReported)
        return;
    _keyFileErrorReported = true;
    // Never the key itself: only where the file came from and what is wrong.
    Engine::Log::Error("Key file {}: {}; SDK keys left empty",
                       _keyFileOrigin.empty() ? "(none)" : _keyFileOrigin, error);
}

std::optional<SDKSettings::Keys> SDKSettings::OpenKeyFile() const
{
    // A problem found while loading comes first, as there is then no key text worth decrypting.
    if (!_keyFileError.empty())
    {
        ReportKeyFileError(_keyFileError);
        return std::nullopt;
    }
    auto plain = Encryption::TryAESDecryption(_textKeys);
    if (!plain.ok)
    {
        ReportKeyFileError(plain.error);
        return std::nullopt;
    }
    std::string error;
    auto keys = ParseKeys(plain.text, error);
    if (!keys)
        ReportKeyFileError(error);
    return keys;
}

std::map<std::string, std::string> SDKSettings::Decrypt() const
{
    std::map<std::string, std::string> result;
    // On failure the map is empty and OpenKeyFile has already dealt with the report.
    auto keys = OpenKeyFile();
    if (!keys)
        return result;
    // Limits the warning to one per name: for a name given three times, the second entry logs and
    // the third is silent.
    std::set<std::string> warned;
    for (const auto& key : keys->keys)
    {
        // A name given twice keeps its first key rather than stopping start-up.
        if (!result.emplace(key._keyName, key._key).second && warned.insert(key._keyName).second)
            KorrinGamesLoger::DebugError("Key name " + key._keyName +
                                         " appears more than once in the key file; the first is used");
    }
    return result;
}

std::string SDKSettings::GetKey(const std::string& keyName) const
{
    auto keys = OpenKeyFile();
    if (!keys)
        return {};
    // Takes the first match in file order, which agrees with Decrypt when a name is repeated.
    for (const auto& key : keys->keys)
        if (key._keyName == keyName)
            return key._key;
    KorrinGamesLoger::DebugError("No such key name as = " + keyName);
    // Callers get the same empty text for an unknown name, an unusable key file and a key that is
    // itself empty.
    return {};
}
} // namespace Korrin::KorrinToolKit::Runtime
