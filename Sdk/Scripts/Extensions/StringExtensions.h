#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Brisel::Sdk {

// Base64 (RFC 4648, with padding) of texts as UTF-8 bytes.
class StringExtensions {
public:
    static std::string ToBase64(std::string_view value);
    // None, with a logged error, when the text is not Base64.
    static std::optional<std::string> FromBase64(std::string_view base64String);
};

}  // namespace Brisel::Sdk
