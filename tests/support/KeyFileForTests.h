#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Key files as the build writes them, for tests that start the toolkit or read
// a key file. Kept free of OpenSSL's headers: they declare a type named UI,
// which clashes with the game's namespace.
namespace Testing
{
using KeyList = std::vector<std::pair<std::string, std::string>>;

// The Base64 AES-256-CBC text the build makes of a key file's plain text.
std::string EncryptKeyFile(const std::string& plain, std::string_view key, std::string_view iv);
// The plain key file holding `keys` in the given order.
std::string KeyFileJson(const KeyList& keys);
// The seven keys the toolkit reads, all set.
KeyList AllKeys();
} // namespace Testing
