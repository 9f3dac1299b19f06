#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A 128-bit identifier. New ones are random version-4 GUIDs from the cryptographic generator.
class Guid {
public:
    enum class Format {
        Digits,      // 32 lower-case hex digits
        Hyphenated,  // 8-4-4-4-12 lower-case hex digits
    };

    Guid() = default;  // all zero: the empty GUID
    explicit Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    static Guid NewGuid();
    // Either text form, hex digits in any case; nothing for anything else.
    static std::optional<Guid> Parse(std::string_view text);

    std::string ToString(Format format = Format::Digits) const;
    bool IsEmpty() const;
    const std::array<std::uint8_t, 16>& Bytes() const { return bytes_; }

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace engine
