// longshot_keyfile: encrypts the SDK key file for the build.
//
//   longshot_keyfile --secrets FILE --in keys.json --out keys.enc
//
// FILE holds the key (32 upper-case letters and digits) on its first line and
// the IV (16 digits) on its second. The input must be the key file's plain
// form, {"keys": [{"_keyName": ..., "_key": ...}]}, in ASCII. The output is the
// Base64 text of its AES-256-CBC encryption with PKCS7 padding.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Returns the exit code, so main can report and leave in one statement.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "longshot_keyfile: %s\n", message.c_str());
    return 1;
}

// Binary mode keeps the bytes as they are on disk. An empty file reads as empty text and still
// succeeds; the checks on the contents then reject it. `text` is left alone when the file can't be
// opened.
bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Each character is one key byte, so 32 of them fill AES-256's key. The length matters because
// OpenSSL takes only a pointer and reads 32 bytes from it.
bool ValidKey(const std::string& key)
{
    return key.size() == 32 &&
           std::all_of(key.begin(), key.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

bool ValidIv(const std::string& iv)
{
    return iv.size() == 16 && std::all_of(iv.begin(), iv.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Returns an empty string when the text is good, otherwise the end of a sentence that main starts
// with the path, as in "keys.json is not valid JSON". An empty "keys" array passes, and so do
// extra fields.
std::string CheckKeyFile(const std::string& text)
{
    // Plain char may be signed, which would make byte 0xC3 negative and let it pass the comparison
    // without the cast.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 127; }))
        return "is not ASCII";
    // The false turns exceptions off, so bad input comes back as a discarded value.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded())
        return "is not valid JSON";
    // The order counts: `document` is const, and operator[] on a const object must not be given a
    // missing name, so contains comes first.
    if (!document.is_object() || !document.contains("keys") || !document["keys"].is_array())
        return "/keys: expected an array";
    for (std::size_t i = 0; i < document["keys"].size(); ++i)
    {
        const auto& entry = document["keys"][i];
        if (!entry.is_object() || !entry.contains("_keyName") || !entry["_keyName"].is_string() ||
            !entry.contains("_key") || !entry["_key"].is_string())
            return "/keys/" + std::to_string(i) + ": expected {\"_keyName\": text, \"_key\": text}";
    }
    return {};
}

// Lets unique_ptr free the context on each early return in Encrypt.
struct ContextDeleter
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// `base64` is assigned only once every step has succeeded.
bool Encrypt(const std::string& plain, const std::string& key, const std::string& iv, std::string& base64)
{
    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context)
        return false;
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(iv.data())) != 1)
        return false;
    // Padding adds 1 to 16 bytes, so 32 spare bytes are enough: 16 bytes of text become 32 of
    // cipher in a buffer of 48.
    std::vector<unsigned char> cipher(plain.size() + 32);
    int length = 0;
    if (EVP_EncryptUpdate(context.get(), cipher.data(), &length,
                          reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1)
        return false;
    int finalLength = 0;
    // Writes the last, padded block straight after the `length` bytes already there; the two
    // counts together are the true size.
    if (EVP_EncryptFinal_ex(context.get(), cipher.data() + length, &finalLength) != 1)
        return false;
    cipher.resize(static_cast<std::size_t>(length + finalLength));
    // 48 cipher bytes make 16 groups of three, so 64 characters and a terminating null.
    std::vector<unsigned char> encoded(4 * ((cipher.size() + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(encoded.data(), cipher.data(), static_cast<int>(cipher.size()));
    if (written < 0)
        return false;
    base64.assign(reinterpret_cast<const char*>(encoded.data()), static_cast<std::size_t>(written));
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    std::string secretsPath, inPath, outPath;
    // Options are read in pairs, and a repeated one takes its last value. A final option with no
    // value after it is not read, so its path stays empty and the usage message follows.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        if (option == "--secrets")
            secretsPath = argv[i + 1];
        else if (option == "--in")
            inPath = argv[i + 1];
        else if (option == "--out")
            outPath = argv[i + 1];
        else
            return Fail("unknown option " + option);
    }
    if (secretsPath.empty() || inPath.empty() || outPath.empty())
        return Fail("usage: longshot_keyfile --secrets FILE --in keys.json --out keys.enc");

    std::string secrets;
    if (!ReadFile(secretsPath, secrets))
        return Fail("cannot read the secrets file " + secretsPath);
    std::istringstream lines(secrets);
    std::string key, iv;
    // getline removes only the newline. A carriage return before it stays, making the key 33
    // characters long, and is rejected. A missing second line leaves the IV empty, which fails
    // too; later lines are ignored.
    std::getline(lines, key);
    std::getline(lines, iv);
    if (!ValidKey(key))
        return Fail("the secrets file's first line must be 32 upper-case letters and digits");
    if (!ValidIv(iv))
        return Fail("the secrets file's second line must be 16 digits");

    std::string plain;
    if (!ReadFile(inPath, plain))
        return Fail("cannot read " + inPath);
    // Checked while still readable, since mistakes in the JSON can't be seen in the encrypted
    // text.
    if (const auto problem = CheckKeyFile(plain); !problem.empty())
        return Fail(inPath + " " + problem);

    std::string base64;
    if (!Encrypt(plain, key, iv, base64))
        return Fail("encryption failed");
    // Written beside the target first, so failing to open the file leaves any earlier output
    // untouched.
    const std::string temporary = outPath + ".tmp";
    {
        // The block closes the stream, which flushes it, before the rename moves the file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // EVP_EncodeBlock adds no line breaks, so the file is one line of Base64.
        out << base64 << '\n';
        if (!out)
            return Fail("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), outPath.c_str()) != 0)
        return Fail("cannot replace " + outPath);
    return 0;
}
