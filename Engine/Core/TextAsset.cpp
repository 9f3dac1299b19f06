/*
 * Reads a whole text file under the assets root into a new asset and sorts what can go wrong into
 * a Failure value and a message. The four-argument Load does the work and logs nothing itself; the
 * two-argument one wraps it and decides which failures reach the log.
 */
#include "Engine/Core/TextAsset.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/Log.h"
#include "Engine/Storage/Files.h"

namespace engine {

std::shared_ptr<TextAsset> TextAsset::FromText(std::string text) {
    auto asset = std::make_shared<TextAsset>();
    asset->text_ = std::move(text);
    return asset;
}

std::shared_ptr<TextAsset> TextAsset::Load(std::string_view path, std::uint64_t maxBytes, Failure& failure,
                                           std::string& error) {
    // Reset first, so a caller can reuse one variable for several loads. `error` is not cleared
    // here, so it belongs to this load only when `failure` ends up other than None.
    failure = Failure::None;
    auto file = Assets::Resolve(path, ".txt");
    if (!file) {
        failure = Failure::Unreadable;
        error = "invalid text resource path \"" + std::string(path) + "\"";
        return nullptr;
    }
    IoResult<std::string> read = Files::ReadText(*file, maxBytes);
    if (!read.Ok()) {
        switch (read.status.code) {
            case IoCode::NotFound: failure = Failure::Missing; break;
            case IoCode::TooLarge: failure = Failure::TooLarge; break;
            default: failure = Failure::Unreadable; break;
        }
        error = "text resource \"" + std::string(path) + "\": " + read.status.message;
        return nullptr;
    }
    return FromText(std::move(read.value));
}

std::shared_ptr<TextAsset> TextAsset::Load(std::string_view path, std::uint64_t maxBytes) {
    Failure failure = Failure::None;
    std::string error;
    auto asset = Load(path, maxBytes, failure, error);
    if (failure != Failure::None && failure != Failure::Missing) LogError("Assets", error);
    return asset;
}

}  // namespace engine
