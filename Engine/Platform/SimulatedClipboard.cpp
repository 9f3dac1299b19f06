/*
 * Counts and logs each write; the size is read before the text is moved away.
 */
#include "Engine/Platform/SimulatedClipboard.h"

#include "Engine/Core/Log.h"

#include <utility>

namespace engine {

void SimulatedClipboard::SetText(std::string text) {
    ++setCalls_;
    Log("Clipboard", "SetText(" + std::to_string(text.size()) + " bytes)");
    text_ = std::move(text);
}

}  // namespace engine
