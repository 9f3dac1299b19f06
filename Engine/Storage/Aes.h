#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// AES-CBC with PKCS#7 padding. The key is the UTF-8 bytes of a key text, 16, 24 or 32 bytes
// long (AES-128/192/256). Output layout: a fresh random 16-byte IV, then the ciphertext.
class Aes {
public:
    static constexpr std::size_t IvSize = 16;

    enum class Error { None, BadKeyLength, BadInput, DecryptFailed, Internal };

    struct Result {
        Error error = Error::None;
        std::string message;
        std::vector<std::uint8_t> data;

        bool Ok() const { return error == Error::None; }
        std::string Text() const { return std::string(data.begin(), data.end()); }
    };

    static bool IsValidKey(std::string_view keyText);

    static Result Encrypt(std::span<const std::uint8_t> plain, std::string_view keyText);
    static Result EncryptText(std::string_view text, std::string_view keyText);
    // A wrong key is caught by the padding check only most of the time; callers that need to know
    // must also validate the plaintext (the JSON parse does).
    static Result Decrypt(std::span<const std::uint8_t> data, std::string_view keyText);
};

}  // namespace engine
