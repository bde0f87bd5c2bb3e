/*
 * Tests how the SDK settings are found, read and checked, and above all how their encrypted key
 * file turns into named keys. The path runs from Base64 text through AES decryption and JSON
 * parsing to a lookup by name, and a fault at each stage must give its own message and empty keys.
 * Some tests hand the key file text straight to a settings object; others write files into a
 * temporary content folder and point the search roots there. Those roots and the settings instance
 * are shared by the whole process, so the fixture puts the roots back afterwards.
 */
#include "ToolkitFixture.h"
#include "game/toolkit/settings/Encryption.h"

#include <filesystem>
#include <fstream>
#include <openssl/evp.h>
#include <unistd.h>

using namespace ToolkitTesting;
using Runtime::Encryption;
using Runtime::SDKSettings;

namespace
{
// EVP_DecodeBlock writes three bytes for each four characters and counts padding as zero bytes, so
// the number of '=' signs is taken off its result: "QUI=" decodes to 3 bytes, less 1 leaves 2. The
// text must be valid Base64 and not empty, as the last two characters are read without a check.
std::vector<unsigned char> FromBase64(const std::string& text)
{
    std::vector<unsigned char> out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    const auto padding = std::count(text.end() - 2, text.end(), '=');
    out.resize(static_cast<std::size_t>(n - padding));
    return out;
}

std::string ToBase64(const std::vector<unsigned char>& bytes)
{
    // Each group of up to three bytes becomes four characters, and the encoder adds a terminating
    // zero, hence the extra byte. Four bytes need two groups: 4 * 2 + 1 = 9. The returned count
    // leaves the zero out.
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    const int n = EVP_EncodeBlock(out.data(), bytes.data(), static_cast<int>(bytes.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(n));
}

class KeyFileTest : public ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        savedRoots = SDKSettings::SearchRoots();
        // The process id and the address of the fixture keep test processes that run side by side
        // out of each other's folders.
        folder =
            std::filesystem::temp_directory_path() / ("longshot_keyfile_" + std::to_string(::getpid()) + "_" +
                                                      std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        // Write does not create folders, so the one used by nearly all paths here is made up
        // front.
        std::filesystem::create_directories(folder / "toolkit");
    }
    void TearDown() override
    {
        // The shared search roots are restored before the folder is deleted, so they do not go on
        // pointing at a folder that no longer exists.
        SDKSettings::SetSearchRoots(savedRoots);
        std::filesystem::remove_all(folder);
        ToolkitTest::TearDown();
    }

    // Uses the build's own key and vector, the ones the settings decrypt with. The cases for a
    // wrong key or vector call EncryptKeyFile directly.
    std::string Encrypt(const std::string& plain) const { return EncryptKeyFile(plain, key, iv); }
    std::unique_ptr<SDKSettings> WithKeyFile(const std::string& text) const
    {
        auto settings = std::make_unique<SDKSettings>();
        // The text is given directly and no file is read; the path serves as the name that error
        // messages quote.
        settings->SetKeyFileText(text, "toolkit/keys.enc");
        return settings;
    }
    void Write(const std::string& relative, const std::string& text) const
    {
        // The stream is a temporary, so the file is flushed and closed at the end of the statement
        // and can be read right after. An existing file is replaced.
        std::ofstream(folder / relative) << text;
    }

    const std::string key{Encryption::BuildKey()};
    const std::string iv{Encryption::BuildIv()};
    std::filesystem::path folder;
    std::vector<std::filesystem::path> savedRoots;
};

TEST_F(KeyFileTest, TheBuildHasAValidKeyAndVector)
{
    EXPECT_TRUE(Encryption::IsValidKey(key));
    EXPECT_TRUE(Encryption::IsValidIv(iv));
}

// A key is 32 characters of capital letters and digits, a vector 16 digits. The bad entries each
// break one rule: lower case, one character too few, one too many, a foreign character, or no text
// at all.
TEST_F(KeyFileTest, KeysAndVectorsMustHaveTheirForm)
{
    const std::vector<std::pair<std::string, bool>> keys = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", true},  {"abcdefghijklmnopqrstuvwxyz012345", false},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", false},  {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", false},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234-", false}, {"", false}};
    for (const auto& [k, valid] : keys)
        EXPECT_EQ(Encryption::IsValidKey(k), valid) << k;
    const std::vector<std::pair<std::string, bool>> ivs = {
        {"0123456789012345", true}, {"012345678901234", false}, {"01234567890123A5", false}, {"", false}};
    for (const auto& [v, valid] : ivs)
        EXPECT_EQ(Encryption::IsValidIv(v), valid) << v;
}

TEST_F(KeyFileTest, DecryptsEveryKeyOfAGoodFile)
{
    auto settings = WithKeyFile(Encrypt(KeyFileJson(AllKeys())));
    const auto keys = settings->Decrypt();
    EXPECT_EQ(keys.size(), 7u);
    EXPECT_EQ(settings->GetKey("GA_SecretKey"), "ga-secret-9876");
    EXPECT_EQ(settings->GetKey("MAX_BannerKey"), "banner-unit");
    // A good file is read without a single line in the log.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(KeyFileTest, UnknownNameGivesEmptyTextAndItsMessage)
{
    auto settings = WithKeyFile(Encrypt(KeyFileJson(AllKeys())));
    EXPECT_EQ(settings->GetKey("XYZ"), "");
    EXPECT_EQ(Errors(), std::vector<std::string>{"No such key name as = XYZ"});
}

// Decrypt and GetKey must agree on the first entry. Both are called here, yet the duplicate is
// reported only once.
TEST_F(KeyFileTest, ANameGivenTwiceKeepsItsFirstKey)
{
    auto settings = WithKeyFile(Encrypt(KeyFileJson({{"AF_SdkKey", "first"}, {"AF_SdkKey", "second"}})));
    EXPECT_EQ(settings->Decrypt().at("AF_SdkKey"), "first");
    EXPECT_EQ(settings->GetKey("AF_SdkKey"), "first");
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "Key name AF_SdkKey appears more than once in the key file; the first is used"});
}

TEST_F(KeyFileTest, EachFaultGivesOneClearErrorAndEmptyKeys)
{
    const auto good = Encrypt(KeyFileJson(AllKeys()));
    auto cipher = FromBase64(good);
    auto truncated = cipher;
    // Sixteen bytes are one whole AES block: the length still fits, but the block with the padding
    // is gone, so the fault shows only during decryption.
    truncated.resize(truncated.size() - 16);
    auto flipped = cipher;
    // Changing the last byte garbles the final block and with it the padding that decryption
    // checks at the end.
    flipped.back() ^= 0x5A;
    auto partialBlock = cipher;
    // Five bytes fewer leave a length that is no multiple of 16, which is found before decryption
    // is tried.
    partialBlock.resize(partialBlock.size() - 5);

    struct Case
    {
        std::string name;
        std::string text;
        std::string error;
    };
    // The expected texts show which stage catches which fault. A wrong key ruins the padding and
    // decryption fails, while a wrong vector leaves the padding intact, so decryption succeeds and
    // the damage appears as broken JSON. Cutting three characters off the text leaves a length
    // that is no multiple of four, which is already bad Base64.
    const std::vector<Case> cases = {
        {"wrong key", EncryptKeyFile(KeyFileJson(AllKeys()), "ZYXWVUTSRQPONMLKJIHGFEDCBA987654", iv),
         "could not be decrypted"},
        {"wrong vector", EncryptKeyFile(KeyFileJson(AllKeys()), key, "9999999999999999"), "not valid JSON"},
        {"truncated by a block", ToBase64(truncated), "could not be decrypted"},
        {"truncated mid-block", ToBase64(partialBlock), "not whole AES blocks"},
        {"truncated text", good.substr(0, good.size() - 3), "not valid Base64"},
        {"flipped last block", ToBase64(flipped), "could not be decrypted"},
        {"bad Base64", "this is *not* base64!", "not valid Base64"},
        {"padding in the middle", "QUJD=EFH", "not valid Base64"},
        {"empty", "", "the key file is empty"},
        {"blank", " \n\t", "the key file is empty"},
        {"not JSON", Encrypt("keys: none"), "not valid JSON"},
        {"wrong shape", Encrypt("{\"keys\": {\"MAX_SdkKey\": \"x\"}}"), "/keys: expected an array"},
        {"entry without a key text", Encrypt("{\"keys\": [{\"_keyName\": \"MAX_SdkKey\", \"_key\": 5}]}"),
         "/keys/0/_key: expected a text"},
        {"not ASCII", Encrypt("{\"keys\": [{\"_keyName\": \"MAX_SdkKey\", \"_key\": \"cl\xC3\xA9\"}]}"),
         "not ASCII"},
    };
    for (const auto& c : cases)
    {
        // Both logs are emptied so that the count of one error below belongs to this case alone.
        engineLog.Clear();
        log.Clear();
        auto settings = WithKeyFile(c.text);
        // Three questions go to the same broken file. The failure must be remembered, since
        // reporting it for each question would break the count of one error.
        EXPECT_TRUE(settings->Decrypt().empty()) << c.name;
        EXPECT_EQ(settings->GetKey("MAX_SdkKey"), "") << c.name;
        EXPECT_EQ(settings->GetKey("GA_GameKey"), "") << c.name;
        ASSERT_EQ(engineLog.Count(Engine::LogLevel::Error), 1u) << c.name;
        const auto& line = engineLog.Lines().back().text;
        EXPECT_NE(line.find(c.error), std::string::npos) << c.name << ": " << line;
        EXPECT_NE(line.find("toolkit/keys.enc"), std::string::npos) << c.name;
        EXPECT_EQ(line.find(key), std::string::npos) << c.name;
        // The key-file error stands for all: no per-name messages on top.
        EXPECT_FALSE(log.Contains("No such key name")) << c.name;
    }
}

TEST_F(KeyFileTest, AssetLoadsFromTheSearchRootsAndNamesItsKeyFile)
{
    const auto generated = folder / "generated";
    std::filesystem::create_directories(generated / "toolkit");
    // The asset and its key file lie under different roots, so each has to be searched for in
    // both. The line break at the end of the key file must not count as part of the Base64 text.
    std::ofstream(generated / "toolkit" / "keys.enc") << Encrypt(KeyFileJson(AllKeys())) << "\n";
    Write("toolkit/SdkKeySettings.json", R"({"_textKeys": "toolkit/keys.enc",
        "_adsSettings": {"isEnabled": false, "minLevelToShowAd": 4},
        "_subscriptionSettings": {"showSubscriptionEvery": 3},
        "_rateUsSettings": {"shouldShowRateUsEveryNLevels": 0}})");
    SDKSettings::SetSearchRoots({generated, folder});

    // The first call to Instance loads the asset from the roots just set, which is why they are
    // changed beforehand.
    auto& settings = SDKSettings::Instance();
    EXPECT_FALSE(settings.adsSettings().isEnabled);
    EXPECT_EQ(settings.adsSettings().minLevelToShowAd, 4);
    EXPECT_EQ(settings.adsSettings().interstitialCD_aInter, 30); // absent: the record's default
    EXPECT_EQ(settings.subscriptionSettings().showSubscriptionEvery, 3);
    EXPECT_EQ(settings.rateUsSettings().shouldShowRateUsEveryNLevels, 0);
    EXPECT_EQ(settings.GetKey("AF_SdkKey"), "af-dev");
}

TEST_F(KeyFileTest, BadAssetsNameTheFileAndThePointer)
{
    struct Case
    {
        std::string text;
        std::string error;
    };
    // A message gives the JSON pointer to the value and the type expected there, with "(root)"
    // standing for the document itself. 1e12 has no fraction but does not fit an int, so it is
    // refused like a text; 1 is not accepted for true.
    const std::vector<Case> cases = {
        {R"({"_adsSettings": {"minLevelToShowAd": "two"}})",
         "/_adsSettings/minLevelToShowAd: expected a whole number"},
        {R"({"_adsSettings": {"isEnabled": 1}})", "/_adsSettings/isEnabled: expected true or false"},
        {R"({"_rateUsSettings": []})", "/_rateUsSettings: expected an object"},
        {R"({"_textKeys": 3})", "/_textKeys: expected a text"},
        {R"({"_adsSettings": {"interstitialCD_aInter": 1e12}})",
         "/_adsSettings/interstitialCD_aInter: expected a whole number"},
        {"{not json", "not valid JSON"},
        {"[]", "(root): expected an object"},
    };
    for (const auto& c : cases)
    {
        Write("toolkit/SdkKeySettings.json", c.text);
        std::string error;
        EXPECT_EQ(SDKSettings::LoadFile(folder / "toolkit/SdkKeySettings.json", error), nullptr) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find("SdkKeySettings.json"), std::string::npos) << error;
    }
}

TEST_F(KeyFileTest, ValidationChecksTheShippedAssetAndNamesFaults)
{
    // An empty result means valid, so a mistake in the shipped content fails this test and its
    // message says where.
    EXPECT_EQ(SDKSettings::Validate(LONGSHOT_CONTENT_DIR), "");
    // Nothing has been written to the temporary folder yet, so the asset itself is missing.
    EXPECT_NE(SDKSettings::Validate(folder).find("missing"), std::string::npos);
    Write("toolkit/SdkKeySettings.json", R"({"_subscriptionSettings": {"showSubscriptionEvery": true}})");
    EXPECT_NE(SDKSettings::Validate(folder).find("/_subscriptionSettings/showSubscriptionEvery"),
              std::string::npos);
}

// The key file counts as content too: validation opens it as the game would,
// from the content folder being validated.
TEST_F(KeyFileTest, ValidationOpensTheKeyFileTheAssetNames)
{
    struct Case
    {
        const char* textKeys;
        std::string keyFile; // written as toolkit/test-keys.enc
        const char* error;   // empty: valid
    };
    const Case cases[] = {
        {"toolkit/test-keys.enc", Encrypt(KeyFileJson(AllKeys())), ""},
        {"toolkit/absent.enc", "", "not found in the content folders"},
        {"../test-keys.enc", "", "inside the content folders"},
        {"toolkit/test-keys.enc", "not base64 at all!", "test-keys.enc"},
        {"toolkit/test-keys.enc", Encrypt("{not json"), "not valid JSON"},
        {"toolkit/test-keys.enc", Encrypt(R"({"keys": [{"_key": "k"}]})"), "/keys/0/_keyName"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.textKeys + (" / " + c.keyFile));
        Write("toolkit/SdkKeySettings.json", std::string(R"({"_textKeys": ")") + c.textKeys + "\"}");
        // Written for each case, even when empty, so that a file from an earlier case cannot make
        // a later one pass. The case with absent.enc names a file that is not created at all.
        Write("toolkit/test-keys.enc", c.keyFile);
        const std::string error = SDKSettings::Validate(folder);
        if (*c.error == '\0')
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find("ga-secret"), std::string::npos) << "never a key in a message";
    }
}

TEST_F(KeyFileTest, MissingAssetGivesDefaultsWithoutKeysAndSaysSo)
{
    SDKSettings::SetSearchRoots({folder / "nowhere"});
    // A missing asset still gives a usable object: the settings hold their defaults and each key
    // is empty. The failed key lookup adds no second error to the one about the asset.
    auto& settings = SDKSettings::Instance();
    EXPECT_TRUE(settings.adsSettings().isEnabled);
    EXPECT_EQ(settings.GetKey("MAX_SdkKey"), "");
    EXPECT_EQ(engineLog.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(engineLog.Contains("KorrinGames/SdkKeySettings"));
}

TEST_F(KeyFileTest, KeyFileMustLieInsideTheContentFolders)
{
    // One path starts outside, one is absolute, and one looks local but climbs out:
    // toolkit/../../keys.enc comes down to ../keys.enc.
    for (const char* path : {"../keys.enc", "/etc/passwd", "toolkit/../../keys.enc"})
    {
        engineLog.Clear();
        Write("toolkit/SdkKeySettings.json", std::string(R"({"_textKeys": ")") + path + "\"}");
        std::string error;
        // Loading succeeds, unlike with a field of the wrong type; the path is refused when a key
        // is asked for, and the answer is an empty text.
        auto settings = SDKSettings::LoadFile(folder / "toolkit/SdkKeySettings.json", error);
        ASSERT_NE(settings, nullptr) << error;
        EXPECT_EQ(settings->GetKey("MAX_SdkKey"), "");
        EXPECT_TRUE(engineLog.Contains("/_textKeys must be a path inside the content folders")) << path;
    }
}

TEST_F(KeyFileTest, AssigningNoneUnloadsAndAnythingElseIsIgnored)
{
    UseSettings({{"AF_SdkKey", "mine"}});
    // The pointer shows that assigning another object keeps the very same instance and does not
    // merely copy its values. After the null assignment below it must no longer be used.
    SDKSettings* held = &SDKSettings::Instance();
    SDKSettings::AssignInstance(std::make_unique<SDKSettings>());
    EXPECT_EQ(&SDKSettings::Instance(), held);
    EXPECT_EQ(SDKSettings::Instance().GetKey("AF_SdkKey"), "mine");
    SDKSettings::AssignInstance(nullptr);
    // Asks IsLoaded because a call to Instance would load the settings again.
    EXPECT_FALSE(SDKSettings::IsLoaded());
}

TEST_F(KeyFileTest, TheBuildsOwnKeyFileOpensWithTheBuildsKey)
{
    // content/toolkit/SdkKeySettings.json and the key file this build encrypted.
    SDKSettings::SetSearchRoots(savedRoots);
    auto& settings = SDKSettings::Instance();
    const auto keys = settings.Decrypt();
    // The count is tested first because at() throws for a name that is not there; a missing key
    // and an empty one fail alike, with the name in the message.
    for (const char* name : {"MAX_SdkKey", "MAX_InterKey", "MAX_RewardedKey", "MAX_BannerKey", "AF_SdkKey",
                             "GA_GameKey", "GA_SecretKey"})
        EXPECT_FALSE(keys.count(name) == 0 || keys.at(name).empty()) << name;
    EXPECT_EQ(engineLog.Count(Engine::LogLevel::Error), 0u);
}
} // namespace
