/*
 * Turns Base64 text into plain text in stages: check key and vector, decode the Base64, decrypt
 * through OpenSSL, then require ASCII output. The first stage to fail ends the run with its own
 * message and no text. The one-argument TryAESDecryption supplies the build's key and vector, and
 * AESDecryption wraps that form for callers who want only a string. No state is kept between
 * calls.
 */
#include "game/toolkit/settings/Encryption.h"

#include "game/toolkit/core/KorrinGamesLoger.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <openssl/evp.h>
#include <vector>

// The build generates this header with its own key and vector (see
// tools/CMakeLists.txt); a build without it can open no key file.
#if __has_include("toolkit/KeyFileSecrets.h")
#include "toolkit/KeyFileSecrets.h"
#endif
#ifndef LONGSHOT_KEYFILE_KEY
#define LONGSHOT_KEYFILE_KEY ""
#endif
#ifndef LONGSHOT_KEYFILE_IV
#define LONGSHOT_KEYFILE_IV ""
#endif

namespace Korrin::KorrinToolKit::Runtime
{
namespace
{
Encryption::Result Fail(std::string error)
{
    return {false, {}, std::move(error)};
}

// Whitespace is removed before the checks, so wrapped lines and a final newline are accepted. What
// remains must be whole groups of four characters.
bool DecodeBase64(std::string_view text, std::vector<unsigned char>& out)
{
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            compact.push_back(c);
    if (compact.empty() || compact.size() % 4 != 0)
        return false;
    for (char c : compact)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '='))
            return false;
    // Padding only at the very end.
    const auto firstPad = compact.find('=');
    // "QUI=" passes with one character from the first pad on; "Q===" fails because three remain,
    // and "QQ=A" because a letter follows the pad.
    if (firstPad != std::string::npos &&
        (compact.size() - firstPad > 2 || compact.find_first_not_of('=', firstPad) != std::string::npos))
        return false;

    // Four characters give three bytes, and EVP_DecodeBlock writes that full size even when the
    // text is padded.
    out.assign(compact.size() / 4 * 3, 0);
    const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                                        static_cast<int>(compact.size()));
    if (written < 0)
        return false;
    // EVP_DecodeBlock counts padding as zero bytes.
    const auto padding = static_cast<int>(std::count(compact.end() - 2, compact.end(), '='));
    // For "QUI=" three bytes are written and one pad is counted, which leaves two.
    out.resize(static_cast<std::size_t>(written - padding));
    return true;
}

// Lets unique_ptr free the context on each early return of the decryption.
struct CipherContextDeleter
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
} // namespace

bool Encryption::IsValidKey(std::string_view key)
{
    // The characters themselves are the key bytes, with no hex or Base64 step, so 32 characters
    // make the 256 bits of AES-256.
    return key.size() == 32 &&
           std::all_of(key.begin(), key.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

bool Encryption::IsValidIv(std::string_view iv)
{
    // CBC needs a vector of one AES block, which is 16 bytes.
    return iv.size() == 16 && std::all_of(iv.begin(), iv.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view Encryption::BuildKey()
{
    return LONGSHOT_KEYFILE_KEY;
}
std::string_view Encryption::BuildIv()
{
    return LONGSHOT_KEYFILE_IV;
}

Encryption::Result Encryption::TryAESDecryption(std::string_view inputData)
{
    return TryAESDecryption(inputData, BuildKey(), BuildIv());
}

Encryption::Result Encryption::TryAESDecryption(std::string_view inputData, std::string_view key,
                                                std::string_view iv)
{
    // Must come before the OpenSSL calls: they take bare pointers and read 32 and 16 bytes,
    // whatever the length of the views.
    if (!IsValidKey(key) || !IsValidIv(iv))
        return Fail(
            "this build has no valid key-file key and vector (32 upper-case letters and digits, 16 digits)");
    // all_of is true for an empty range, so input of no characters gets this message too.
    if (std::all_of(inputData.begin(), inputData.end(),
                    [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
        return Fail("the key file is empty");

    std::vector<unsigned char> cipherText;
    if (!DecodeBase64(inputData, cipherText))
        return Fail("the key file is not valid Base64 text");
    // CBC ciphertext with PKCS7 padding is at least one block and always whole blocks: 44
    // characters with one pad decode to 32 bytes and pass.
    if (cipherText.empty() || cipherText.size() % 16 != 0)
        return Fail("the key file's data is not whole AES blocks (truncated or damaged)");

    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context)
        return Fail("could not create a cipher context");
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.data());
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, keyBytes, ivBytes) != 1)
        return Fail("could not start AES-256-CBC decryption");
    if (EVP_CIPHER_CTX_set_padding(context.get(), 1) != 1)
        return Fail("could not set PKCS7 padding");

    // EVP_DecryptUpdate may need room for one block beyond its input.
    std::vector<unsigned char> plain(cipherText.size() + 16);
    int length = 0;
    // With padding on, the last block is held back for the final call: 32 bytes of ciphertext give
    // 16 here and 0 to 15 more below.
    if (EVP_DecryptUpdate(context.get(), plain.data(), &length, cipherText.data(),
                          static_cast<int>(cipherText.size())) != 1)
        return Fail("the key file could not be decrypted");
    int finalLength = 0;
    // This is where the padding is checked and removed, so the output must not be used before it
    // succeeds.
    if (EVP_DecryptFinal_ex(context.get(), plain.data() + length, &finalLength) != 1)
        return Fail("the key file could not be decrypted (wrong key or vector, or damaged data)");
    plain.resize(static_cast<std::size_t>(length + finalLength));

    // A wrong key can by chance end in bytes that look like valid padding; this test is a second
    // sieve for such output.
    if (std::any_of(plain.begin(), plain.end(), [](unsigned char c) { return c > 127; }))
        return Fail("the decrypted key file is not ASCII text (wrong key or damaged data)");
    return {true, std::string(plain.begin(), plain.end()), {}};
}

// Empty text can mean a failure or an empty plain text; TryAESDecryption tells the two apart.
std::string Encryption::AESDecryption(const std::string& inputData)
{
    auto result = TryAESDecryption(inputData);
    if (!result.ok)
    {
        KorrinGamesLoger::DebugError("Key file: " + result.error);
        return {};
    }
    // The text is a member of a local, which a return does not move by itself.
    return std::move(result.text);
}
} // namespace Korrin::KorrinToolKit::Runtime
