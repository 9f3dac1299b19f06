/*
 * Keeps a scene's objects in one flat owning list in creation order, and answers look-ups by
 * walking it. The hierarchy lives in the objects' own parent and child pointers, which own nothing
 * here, so ownership moves through Adopt and Release while the links stay as they are.
 */
#include "Engine/Core/Scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() {
    // Children are owned by the scene's list too; detach so no destructor walks a freed parent.
    for (auto& o : objects_) {
        o->parent_ = nullptr;
        o->children_.clear();
    }
    // Destroy newest first, so handles die in reverse creation order.
    while (!objects_.empty()) objects_.pop_back();
}

// Builds a new list on each call by scanning every object, so the roots come out in creation
// order.
std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->parent()) out.push_back(o.get());
    return out;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->scene_ = this;
    objects_.push_back(std::move(object));
    return raw;
}

// Hands ownership to the caller, or returns null when this scene does not own the object. Parent
// and child links are left alone, and children stay in this scene's list.
std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == object; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    objects_.erase(it);
    out->scene_ = nullptr;
    return out;
}

GameObject* Scene::Find(std::string_view name, bool includeInactive) const {
    // A slash makes the name a path, and includeInactive then has no effect.
    if (name.find('/') != std::string_view::npos) return FindByPath(name);
    for (const auto& o : objects_)
        if (o->name() == name && (includeInactive || o->activeInHierarchy())) return o.get();
    return nullptr;
}

GameObject* Scene::FindByPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "/Root/A/B" loses its first slash, then splits into the root name "Root" and the rest "A/B".
    // Roots that share a name are tried in turn.
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (GameObject* r : roots()) {
        if (r->name() != rootName || !r->activeSelf()) continue;
        GameObject* found = slash == std::string_view::npos ? r : r->Find(path.substr(slash + 1));
        if (found && found->activeInHierarchy()) return found;
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag, bool includeInactive) const {
    for (const auto& o : objects_)
        if (o->tag() == tag && (includeInactive || o->activeInHierarchy())) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->tag() == tag && (includeInactive || o->activeInHierarchy())) out.push_back(o.get());
    return out;
}

}  // namespace engine
