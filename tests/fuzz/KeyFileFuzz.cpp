// Feeds arbitrary bytes through the key file's three readers: Base64, AES
// decryption and the key list. Random bytes rarely survive the padding check,
// so the first byte picks the stage: 0 takes the rest as the file's text as
// it is; 1 encrypts the rest with the fuzz key first, so the key-list parser
// sees every shape of plain text a key file could hold.
#include "game/toolkit/core/KorrinGamesLoger.h"
#include "game/toolkit/settings/Encryption.h"
#include "game/toolkit/settings/SDKSettings.h"
#include "tests/support/KeyFileForTests.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{
constexpr std::string_view Key = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
constexpr std::string_view Iv = "0123456789012345";
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Korrin::KorrinToolKit::Runtime::KorrinGamesLoger::SetSink(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Korrin::KorrinToolKit::Runtime::Encryption;
    using Korrin::KorrinToolKit::Runtime::SDKSettings;
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string text = (data[0] & 1) ? Testing::EncryptKeyFile(rest, Key, Iv) : rest;

    const Encryption::Result plain = Encryption::TryAESDecryption(text, Key, Iv);
    // A failure says why; a success says nothing.
    if (plain.ok == !plain.error.empty())
        __builtin_trap();
    // What was encrypted here must come back byte for byte when it is the
    // ASCII text a key file holds, and be refused otherwise.
    const bool ascii = std::all_of(rest.begin(), rest.end(), [](char c) { return (c & 0x80) == 0; });
    if ((data[0] & 1) && (ascii ? !plain.ok || plain.text != rest : plain.ok))
        __builtin_trap();
    if (!plain.ok)
        return 0;
    std::string error;
    const auto keys = SDKSettings::ParseKeys(plain.text, error);
    if (keys.has_value() == !error.empty())
        __builtin_trap();
    return 0;
}
