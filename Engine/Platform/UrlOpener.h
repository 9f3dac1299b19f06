#pragma once

#include <memory>
#include <string_view>

namespace engine {

// Hands a web address or a store page to the system (browser or store app). Only http(s) and the
// store scheme ("market://") may open; anything else is refused and logged. The only implementation
// here is SimulatedUrlOpener.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    static UrlOpener& Instance();  // a simulator until the app installs one
    static void Install(std::unique_ptr<UrlOpener> opener);

    // True when the address was handed on; false (logged) when refused.
    [[nodiscard]] virtual bool OpenUrl(std::string_view url) = 0;

    // The schemes above, any case, with something after them and no blanks or control characters.
    static bool IsAllowed(std::string_view url);
};

}  // namespace engine
