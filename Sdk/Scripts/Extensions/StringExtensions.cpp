/*
 * Passes texts to the engine's Base64 coder and turns decoded bytes back into a string.
 */
#include "Sdk/Scripts/Extensions/StringExtensions.h"

#include "Engine/Core/Log.h"
#include "Engine/Storage/NumberText.h"

namespace Brisel::Sdk {

std::string StringExtensions::ToBase64(std::string_view value) { return engine::NumberText::Base64Encode(value); }

std::optional<std::string> StringExtensions::FromBase64(std::string_view base64String) {
    auto bytes = engine::NumberText::Base64Decode(base64String);
    if (!bytes) {
        engine::LogError("StringExtensions", "the text is not Base64");
        return std::nullopt;
    }
    // The bytes are copied as they are, so the result can hold zero bytes.
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace Brisel::Sdk
