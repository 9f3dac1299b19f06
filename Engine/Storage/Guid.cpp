/*
 * Makes, reads and prints 128-bit identifiers held as sixteen bytes in text order, so the first
 * two hex digits are byte 0. NewGuid fills the bytes at random, while Parse and ToString convert
 * between bytes and text; both printed forms parse back to an equal value.
 */
#include "Engine/Storage/Guid.h"

#include "Engine/Core/Log.h"

#include <openssl/rand.h>

#include <random>

namespace engine {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Guid Guid::NewGuid() {
    std::array<std::uint8_t, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        // Never hand out the empty or a repeated GUID; the OS generator is still unpredictable.
        LogError("Guid", "RAND_bytes failed; using std::random_device");
        std::random_device device;
        for (auto& b : bytes) b = static_cast<std::uint8_t>(device());
    }
    // The high nibble of byte 6 becomes 4 and the top two bits of byte 8 become 10, which leaves
    // 122 random bits: a random 0xFF turns into 0x4F and 0xBF respectively.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(bytes);
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    const bool hyphenated = text.size() == 36;
    if (!hyphenated && text.size() != 32) return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        // The length check above keeps text[pos + 1] in range for all sixteen bytes.
        if (hyphenated && (pos == 8 || pos == 13 || pos == 18 || pos == 23)) {
            if (text[pos] != '-') return std::nullopt;
            ++pos;
        }
        const int hi = HexValue(text[pos]), lo = HexValue(text[pos + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        pos += 2;
    }
    return Guid(bytes);
}

std::string Guid::ToString(Format format) const {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        // A hyphen before bytes 4, 6, 8 and 10 falls after 8, 12, 16 and 20 digits.
        if (format == Format::Hyphenated && (i == 4 || i == 6 || i == 8 || i == 10)) out += '-';
        out += Hex[bytes_[i] >> 4];
        out += Hex[bytes_[i] & 0x0F];
    }
    return out;
}

bool Guid::IsEmpty() const { return *this == Guid(); }

}  // namespace engine
