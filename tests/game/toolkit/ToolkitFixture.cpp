#include "ToolkitFixture.h"

#include "game/toolkit/KorrinToolKit.h"
#include "game/toolkit/analytics/ImpressionHandler.h"
#include "game/toolkit/prompts/SubscriptionsManager.h"
#include "game/toolkit/settings/Encryption.h"
#include "sdk/AdMediation.h"
#include "sdk/AppAnalytics.h"
#include "sdk/Attribution.h"
#include "sdk/Environment.h"
#include "sdk/GameAnalytics.h"
#include "sdk/MainThreadQueue.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

namespace ToolkitTesting
{
namespace
{
void ResetEverything()
{
    Runtime::KorrinToolKit::ResetForTests();
    Runtime::ImpressionHandler::ResetForTests();
    Runtime::EventsObserver::ResetForTests();
    Sdk::AppAnalytics::ResetForTests();
    Sdk::GameAnalytics::ResetForTests();
    Sdk::Attribution::ResetForTests();
    Sdk::AdMediation::ResetForTests();
    Sdk::MainThreadQueue::Main().Clear();
    Sdk::Environment::Reset();
    Runtime::SDKSettings::AssignInstance(nullptr);
    Runtime::SubscriptionsManager::SetSubscriptionEvery(5);
}
} // namespace

std::string EncryptKeyFile(const std::string& plain, const std::string& key, const std::string& iv)
{
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    std::vector<unsigned char> cipher(plain.size() + 32);
    int length = 0, finalLength = 0;
    EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr,
                       reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(iv.data()));
    EVP_EncryptUpdate(context, cipher.data(), &length, reinterpret_cast<const unsigned char*>(plain.data()),
                      static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(context, cipher.data() + length, &finalLength);
    EVP_CIPHER_CTX_free(context);
    cipher.resize(static_cast<std::size_t>(length + finalLength));
    std::vector<unsigned char> encoded(4 * ((cipher.size() + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(encoded.data(), cipher.data(), static_cast<int>(cipher.size()));
    return std::string(reinterpret_cast<const char*>(encoded.data()), static_cast<std::size_t>(written));
}

std::string KeyFileJson(const std::vector<std::pair<std::string, std::string>>& keys)
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [name, key] : keys)
        list.push_back({{"_keyName", name}, {"_key", key}});
    return nlohmann::json{{"keys", list}}.dump();
}

std::vector<std::pair<std::string, std::string>> AllKeys()
{
    return {{"MAX_SdkKey", "max-sdk"},
            {"MAX_InterKey", "inter-unit"},
            {"MAX_RewardedKey", "rewarded-unit"},
            {"MAX_BannerKey", "banner-unit"},
            {"AF_SdkKey", "af-dev"},
            {"GA_GameKey", "ga-game-key-1234"},
            {"GA_SecretKey", "ga-secret-9876"}};
}

void ToolkitTest::SetUp()
{
    ResetEverything();
    Runtime::WallClock::Use(&clock);
    Runtime::ToolkitPreferences::Use(&preferences);
}

void ToolkitTest::TearDown()
{
    ResetEverything();
    Runtime::WallClock::Use(nullptr);
    Runtime::ToolkitPreferences::Use(nullptr);
}

void ToolkitTest::Pump(double seconds)
{
    auto& queue = Sdk::MainThreadQueue::Main();
    queue.Pump(queue.Now() + seconds);
}

Runtime::SDKSettings& ToolkitTest::UseSettings(const std::vector<std::pair<std::string, std::string>>& keys,
                                               Runtime::AdsSettings ads)
{
    auto settings = std::make_unique<Runtime::SDKSettings>();
    settings->_adsSettings = ads;
    settings->SetKeyFileText(EncryptKeyFile(KeyFileJson(keys), std::string(Runtime::Encryption::BuildKey()),
                                            std::string(Runtime::Encryption::BuildIv())),
                             "test keys");
    auto& held = *settings;
    Runtime::SDKSettings::ReplaceForTests(std::move(settings));
    return held;
}
} // namespace ToolkitTesting
