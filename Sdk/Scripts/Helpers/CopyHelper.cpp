/*
 * Hands a text to the engine's clipboard, moving the by-value parameter along.
 */
#include "Sdk/Scripts/Helpers/CopyHelper.h"

#include "Engine/Platform/Clipboard.h"

#include <utility>

namespace Brisel::Sdk {

void CopyHelper::CopyToBuffer(std::string value) { engine::Clipboard::Instance().SetText(std::move(value)); }

}  // namespace Brisel::Sdk
