/*
 * Answers questions about a binding's text fields by splitting or parsing them afresh on each
 * call; nothing is cached.
 */
#include "Engine/Input/InputBinding.h"

#include "Engine/Input/NameAndParameters.h"

namespace engine {

std::vector<std::string> InputBinding::GroupList() const {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t semi = groups.find(';', start);
        // For "PC;Xbox" the first pass takes 2 characters and start becomes 3; the next find
        // fails, so the remainder "Xbox" is taken.
        out.push_back(groups.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    return out;
}

bool InputBinding::HasGroup(std::string_view group) const {
    for (const auto& g : GroupList()) {
        // Whole entries are compared, case included, so "Box" does not match "Xbox".
        if (g == group) return true;
    }
    return false;
}

std::string InputBinding::NameWithoutParameters() const { return NameAndParameters::Parse(name).name; }

}  // namespace engine
