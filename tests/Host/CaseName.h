#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace testhost {

// A readable, unique parameterised case name: the case's index, then its description with every
// character a test name cannot hold turned into '_' ("3_ff8000cc", "12_minus0_5_to_2").
inline std::string CaseName(std::size_t index, std::string_view description) {
    std::string name = std::to_string(index);
    if (!description.empty()) name += '_';
    for (char c : description) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) name += c;
        else if (c == '-') name += "minus";
        else if (name.back() != '_') name += '_';
    }
    while (name.back() == '_') name.pop_back();
    return name;
}

}  // namespace testhost
