/*
 * Keeps a process-wide table of element kinds and makes elements from it. Register claims an entry
 * through Add and fills in its create function; Create finds the entry and stamps its name on the
 * new element.
 */
#include "Engine/UIDocument/ElementFactory.h"

namespace engine {

std::vector<std::unique_ptr<ElementFactory::Kind>>& ElementFactory::Kinds() {
    // Entries are held by pointer, so a growing table leaves a Builder's Kind& valid.
    static std::vector<std::unique_ptr<Kind>> kinds;
    return kinds;
}

const ElementFactory::Attribute* ElementFactory::Kind::FindAttribute(std::string_view attribute) const {
    for (const Attribute& a : attributes)
        if (a.name == attribute) return &a;
    return nullptr;
}

ElementFactory::Kind& ElementFactory::Add(const std::string& typeName) {
    for (auto& k : Kinds())
        if (k->name == typeName) {
            // The entry is reused in place; without the clear, a second registration would pile
            // its attributes onto the old ones.
            k->attributes.clear();
            return *k;
        }
    auto kind = std::make_unique<Kind>();
    kind->name = typeName;
    Kinds().push_back(std::move(kind));
    return *Kinds().back();
}

const ElementFactory::Kind* ElementFactory::Find(std::string_view typeName) {
    for (const auto& k : Kinds())
        if (k->name == typeName) return k.get();
    return nullptr;
}

std::shared_ptr<VisualElement> ElementFactory::Create(std::string_view typeName) {
    const Kind* kind = Find(typeName);
    if (!kind || !kind->create) return nullptr;
    auto e = kind->create();
    if (e) e->SetKind(kind->name);
    return e;
}

}  // namespace engine
