#pragma once

#include "Engine/Core/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A resource that holds plain text (".txt" under the assets root), such as a translation document.
// Read whole with a size bound; not cached, so the caller keeps what it parses.
class TextAsset : public Asset {
public:
    static constexpr std::uint64_t MaxTextBytes = 1024 * 1024;

    // Why a load gave none. A missing file is an ordinary answer; the others are worth an error.
    enum class Failure { None, Missing, TooLarge, Unreadable };

    const std::string& text() const { return text_; }

    // The text at an asset path; none when the file is missing (silently) or cannot be used (logged
    // once with the tag "Assets").
    static std::shared_ptr<TextAsset> Load(std::string_view path, std::uint64_t maxBytes = MaxTextBytes);
    static std::shared_ptr<TextAsset> Load(std::string_view path, std::uint64_t maxBytes, Failure& failure,
                                           std::string& error);
    static std::shared_ptr<TextAsset> FromText(std::string text);

private:
    std::string text_;
};

}  // namespace engine
