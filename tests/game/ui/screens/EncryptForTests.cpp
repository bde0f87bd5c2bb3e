// Kept apart from the game's headers: OpenSSL declares a type named UI.
#include <openssl/evp.h>
#include <string>
#include <string_view>
#include <vector>

// Encrypts with AES-256-CBC under the library's default padding and returns the result as Base64
// text. No length is passed for the key or the iv, so they must supply 32 and 16 bytes.
std::string EncryptForTests(const std::string& plain, std::string_view key, std::string_view iv)
{
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    // Padding adds 1 to 16 bytes, so 32 spare ones suffice: 16 bytes of text become 32.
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
    // Four characters per started group of three bytes, plus the closing NUL, which the returned
    // count leaves out: 32 bytes give 44 characters in 45.
    std::vector<unsigned char> encoded(4 * ((cipher.size() + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(encoded.data(), cipher.data(), static_cast<int>(cipher.size()));
    return std::string(reinterpret_cast<const char*>(encoded.data()), static_cast<std::size_t>(written));
}
