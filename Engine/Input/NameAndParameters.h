#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// "Hold(duration=0.4)" or "2DVector(mode=1)": a name with optional "key=value" parameters, as
// interaction lists and composite names write them. Lists are separated by ",".
struct NameAndParameters {
    std::string name;
    std::vector<std::pair<std::string, std::string>> parameters;

    // Whitespace around names and values is dropped. Empty entries of a list are skipped.
    static NameAndParameters Parse(std::string_view text);
    static std::vector<NameAndParameters> ParseList(std::string_view text);

    std::optional<std::string> Parameter(std::string_view key) const;
    // None when the parameter is missing or is not a number.
    std::optional<float> FloatParameter(std::string_view key) const;
};

}  // namespace engine
