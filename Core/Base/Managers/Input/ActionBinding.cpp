/*
 * Copies an engine action's flat binding list into grouped records when constructed: one
 * BindingList per composite, holding its parts, and one single-part list per plain binding.
 * Afterwards parts are looked up by bindingIndex through Find or by group through operator[], and
 * the path getters derive text from the override or the default path. Find points into the stored
 * record while operator[] copies, so lasting changes have to go through Find.
 */
#include "Core/Base/Managers/Input/ActionBinding.h"

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Input/InputAction.h"

#include <algorithm>

namespace Kestrane::Input {

namespace {
constexpr std::string_view NotRebindableName = "NotRebindable";

// Empty pieces are kept: "A;;B" gives "A", "" and "B", and an empty text gives one empty group
// rather than no groups.
std::vector<std::string> SplitGroups(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t cut = text.find(';', start);
        out.push_back(text.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos) break;
        start = cut + 1;
    }
    return out;
}
}  // namespace

std::string ActionBinding::CompositePart::GetPrettyPath() const {
    std::string out;
    for (char c : GetBindingPath()) {
        if (c == '<' || c == '>') continue;
        out.push_back(c == '/' ? '.' : c);
    }
    return out;
}

std::string ActionBinding::CompositePart::GetControlKeyPath() const {
    // Cuts at the first slash only, so deeper control paths stay whole; a path with no slash, such
    // as "null", gives an empty string.
    const std::string& path = GetBindingPath();
    size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

std::vector<ActionBinding::CompositePart> ActionBinding::BindingList::operator[](std::string_view group) const {
    std::vector<CompositePart> out;
    for (const CompositePart& p : compositeParts)
        if (std::find(p.groups.begin(), p.groups.end(), group) != p.groups.end()) out.push_back(p);
    return out;
}

ActionBinding::ActionBinding(engine::InputAction& source) : name(source.Name()), action(&source) {
    // Must be set before makePart runs, which merges it into each part's own flag. The match is a
    // substring search over the whole interactions text.
    globalNotRebindable = source.Interactions().find(NotRebindableName) != std::string::npos;
    const auto& bindings = source.Bindings();
    auto makePart = [&](const engine::InputBinding& b, int index) {
        CompositePart part;
        part.isPartOfAction = name;
        part.bindingPath = b.path;
        part.displayString = InputHandler::RealDisplayString(b.path);
        if (!b.name.empty()) part.partString = Kestrane::Utility::Utilities::TitleCase(b.NameWithoutParameters());
        part.groups = SplitGroups(b.groups);
        part.notRebindable = globalNotRebindable || b.interactions.find(NotRebindableName) != std::string::npos;
        part.bindingIndex = index;
        return part;
    };
    for (size_t i = 0; i < bindings.size();) {
        // A head consumes the parts that follow it and gets no record itself. With head, up, down,
        // button at 0 to 3, the lists hold indices 1 and 2, then 3, so Find(0) returns null.
        if (bindings[i].isComposite) {
            std::vector<CompositePart> parts;
            size_t j = i + 1;
            for (; j < bindings.size() && bindings[j].isPartOfComposite; ++j)
                parts.push_back(makePart(bindings[j], static_cast<int>(j)));
            actionBindings.emplace_back(true, std::move(parts));
            i = j;
        } else {
            actionBindings.emplace_back(false, std::vector<CompositePart>{makePart(bindings[i], static_cast<int>(i))});
            ++i;
        }
    }
}

ActionBinding::CompositePart* ActionBinding::Find(int bindingIndex) {
    for (BindingList& list : actionBindings)
        for (CompositePart& p : list.compositeParts)
            if (p.bindingIndex == bindingIndex) return &p;
    return nullptr;
}

const ActionBinding::CompositePart* ActionBinding::Find(int bindingIndex) const {
    return const_cast<ActionBinding*>(this)->Find(bindingIndex);
}

}  // namespace Kestrane::Input
