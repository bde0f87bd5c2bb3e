#pragma once

#include <string>
#include <string_view>

namespace Korrin::KorrinToolKit::Runtime
{
// Opens the key file: Base64 text of AES-256-CBC ciphertext with PKCS7
// padding. The key (32 upper-case letters and digits) and the initialisation
// vector (16 digits) are settings of the build, never part of the sources.
class Encryption
{
public:
    struct Result
    {
        bool ok = false;
        std::string text;  // the plain text when ok
        std::string error; // what went wrong otherwise
    };

    // With the build's key and vector; a failure is reported to the toolkit's
    // error log and gives empty text.
    static std::string AESDecryption(const std::string& inputData);
    static Result TryAESDecryption(std::string_view inputData);
    static Result TryAESDecryption(std::string_view inputData, std::string_view key, std::string_view iv);

    static bool IsValidKey(std::string_view key);
    static bool IsValidIv(std::string_view iv);
    // The build's settings (empty when the build has none).
    static std::string_view BuildKey();
    static std::string_view BuildIv();
};
} // namespace Korrin::KorrinToolKit::Runtime
