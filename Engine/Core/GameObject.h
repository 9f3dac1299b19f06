#pragma once

#include "Engine/Core/Handle.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/Variant.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Scene;

// An object in a scene: name, tag, layer, active flag, ordered children and ordered components.
// The scene owns it; it owns its components and children. End it with Destroy, never delete.
class GameObject final : public HandleTarget {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Identity
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);
    // Display only: never affects look-ups or lifetime.
    bool hidden() const { return hidden_; }
    void SetHidden(bool hidden) { hidden_ = hidden; }
    Scene* scene() const { return scene_; }

    // Activity
    bool activeSelf() const { return activeSelf_; }
    // Cached: frame stages ask this for every component.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Hierarchy
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local pose is kept.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    const std::vector<GameObject*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    GameObject* root();
    bool IsChildOf(const GameObject& ancestor) const;
    // Names from the root joined by "/".
    std::string Path() const;
    // Finds a child by name or relative path ("Arms/Flashlight"); inactive children included.
    GameObject* Find(std::string_view relativePath) const;
    GameObject* FindAncestorWithTag(std::string_view tag) const;

    // Components
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // Adds a component of a registered type by name; null when the name is unknown.
    Component* AddComponent(std::string_view typeName);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then descendants depth first in sibling order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // Self, then ancestors nearest first. The active-only form skips inactive ancestors.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (!includeInactive && !o->activeInHierarchy()) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const GameObject* o = this; o; o = o->parent_) {
            if (!includeInactive && !o->activeInHierarchy()) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }

    // Messages by name: every component that registers the method, in component order.
    // A message with no receiver is no error; inactive objects receive nothing.
    void SendMessage(std::string_view method, const Variant& arg = {});
    void SendMessageUpwards(std::string_view method, const Variant& arg = {});
    void BroadcastMessage(std::string_view method, const Variant& arg = {});

    bool IsPendingDestroy() const { return pendingDestroy_; }

    // Depth-first walk; the visitor returns false to stop. Inactive subtrees are skipped unless asked.
    template <typename Fn>
    bool VisitSubtree(bool includeInactive, Fn&& fn) const {
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!fn(*this)) return false;
        for (GameObject* c : children_)
            if (!c->VisitSubtree(includeInactive, fn)) return false;
        return true;
    }

private:
    friend class Runtime;
    friend class Scene;
    friend class Component;
    friend class SceneBuild;
    friend class SceneLoader;

    void AttachComponent(std::unique_ptr<Component> component);
    void DetachChild(GameObject* child);
    void PropagateActivation(bool becameActive);
    void NotifyParentChanged();
    // Recomputes the cached hierarchy flag of this object and its subtree.
    void RefreshHierarchyActive();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool hidden_ = false;
    bool pendingDestroy_ = false;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;  // owned by the scene
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
};

}  // namespace engine
