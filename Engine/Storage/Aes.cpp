/*
 * Encrypts and decrypts whole buffers through OpenSSL's EVP interface, the key's byte length alone
 * choosing the cipher. Both directions check key and input lengths first, size the output for the
 * worst case, then trim it to the byte counts OpenSSL reports. Encrypt puts the IV in front of the
 * ciphertext and Decrypt reads it back from there. A failure returns a fresh Result without data.
 */
#include "Engine/Storage/Aes.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

namespace engine {
namespace {

constexpr std::size_t BlockSize = 16;

// OpenSSL gets the key as a bare pointer and reads as many bytes as the cipher needs, so tying
// cipher to length keeps that read inside the key text. Null marks an unusable length.
const EVP_CIPHER* CipherFor(std::size_t keyLength) {
    switch (keyLength) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default: return nullptr;
    }
}

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

Aes::Result Fail(Aes::Error error, std::string message) { return {error, std::move(message), {}}; }

Aes::Result BadKey(std::string_view keyText) {
    return Fail(Aes::Error::BadKeyLength,
                "key must be 16, 24 or 32 bytes of UTF-8, got " + std::to_string(keyText.size()));
}

const unsigned char* KeyBytes(std::string_view keyText) { return reinterpret_cast<const unsigned char*>(keyText.data()); }

}  // namespace

// Counts bytes, not characters: eight two-byte characters make a valid 16-byte key.
bool Aes::IsValidKey(std::string_view keyText) { return CipherFor(keyText.size()) != nullptr; }

Aes::Result Aes::Encrypt(std::span<const std::uint8_t> plain, std::string_view keyText) {
    const EVP_CIPHER* cipher = CipherFor(keyText.size());
    if (!cipher) return BadKey(keyText);
    // EVP lengths are int; the spare block leaves room for padding in that range.
    if (plain.size() > static_cast<std::size_t>(INT_MAX) - BlockSize) return Fail(Error::BadInput, "input too large");

    Result result;
    // Padding adds 1 to 16 bytes: 20 plain bytes reserve 52 here and end as 16 + 32 = 48.
    result.data.resize(IvSize + plain.size() + BlockSize);
    if (RAND_bytes(result.data.data(), static_cast<int>(IvSize)) != 1) return Fail(Error::Internal, "no random IV");

    Context ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int written = 0, final = 0;
    std::uint8_t* out = result.data.data() + IvSize;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, KeyBytes(keyText), result.data.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out, &written, plain.data(), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out + written, &final) != 1)
        return Fail(Error::Internal, "encryption failed");
    result.data.resize(IvSize + static_cast<std::size_t>(written + final));
    return result;
}

Aes::Result Aes::EncryptText(std::string_view text, std::string_view keyText) {
    return Encrypt(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), keyText);
}

Aes::Result Aes::Decrypt(std::span<const std::uint8_t> data, std::string_view keyText) {
    const EVP_CIPHER* cipher = CipherFor(keyText.size());
    if (!cipher) return BadKey(keyText);
    // Even empty plaintext encrypts to one full block, so 32 bytes is the minimum. Testing that
    // first also keeps the subtraction from wrapping.
    if (data.size() < IvSize + BlockSize || (data.size() - IvSize) % BlockSize != 0 ||
        data.size() > static_cast<std::size_t>(INT_MAX))
        return Fail(Error::BadInput, "encrypted data has a bad length: " + std::to_string(data.size()));

    const std::span<const std::uint8_t> body = data.subspan(IvSize);
    Result result;
    result.data.resize(body.size() + BlockSize);
    Context ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int written = 0, final = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, KeyBytes(keyText), data.data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), result.data.data(), &written, body.data(), static_cast<int>(body.size())) != 1)
        return Fail(Error::Internal, "decryption failed");
    // Final checks the padding. Blocks already decrypted are dropped with the local result when it
    // fails.
    if (EVP_DecryptFinal_ex(ctx.get(), result.data.data() + written, &final) != 1)
        return Fail(Error::DecryptFailed, "decryption failed: wrong key or damaged data");
    result.data.resize(static_cast<std::size_t>(written + final));
    return result;
}

}  // namespace engine
