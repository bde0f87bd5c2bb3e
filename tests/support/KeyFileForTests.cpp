/*
 * Builds key file text for tests in two stages: KeyFileJson makes the plain JSON from a KeyList,
 * and EncryptKeyFile turns that text into Base64 of its AES-256-CBC form. AllKeys supplies a ready
 * list to feed in.
 */
#include "tests/support/KeyFileForTests.h"

// No game headers here: OpenSSL declares a type named UI.
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

namespace Testing
{
// The cipher reads 32 bytes from `key` and 16 from `iv` whatever their lengths, so shorter views
// would be read past their end.
std::string EncryptKeyFile(const std::string& plain, std::string_view key, std::string_view iv)
{
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    std::vector<unsigned char> cipher(plain.size() + 32);
    int length = 0;
    int finalLength = 0;
    EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr,
                       reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(iv.data()));
    EVP_EncryptUpdate(context, cipher.data(), &length, reinterpret_cast<const unsigned char*>(plain.data()),
                      static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(context, cipher.data() + length, &finalLength);
    EVP_CIPHER_CTX_free(context);
    cipher.resize(static_cast<std::size_t>(length + finalLength));
    // Four characters per started group of three bytes, plus the terminating null EVP_EncodeBlock
    // writes: 32 bytes give 44 + 1. `written` leaves the null out.
    std::vector<unsigned char> encoded(4 * ((cipher.size() + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(encoded.data(), cipher.data(), static_cast<int>(cipher.size()));
    return std::string(reinterpret_cast<const char*>(encoded.data()), static_cast<std::size_t>(written));
}

std::string KeyFileJson(const KeyList& keys)
{
    // Made an array at once so that an empty list gives [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [name, key] : keys)
        list.push_back({{"_keyName", name}, {"_key", key}});
    return nlohmann::json{{"keys", list}}.dump();
}

// No two values match, so a test can tell which key it was given.
KeyList AllKeys()
{
    return {{"MAX_SdkKey", "max-sdk"},
            {"MAX_InterKey", "inter-unit"},
            {"MAX_RewardedKey", "rewarded-unit"},
            {"MAX_BannerKey", "banner-unit"},
            {"AF_SdkKey", "af-dev"},
            {"GA_GameKey", "ga-game-key-1234"},
            {"GA_SecretKey", "ga-secret-9876"}};
}
} // namespace Testing
