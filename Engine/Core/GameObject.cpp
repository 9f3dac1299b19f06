/*
 * Keeps the object tree consistent: parent and child links, the cached active flag, scene
 * membership and attached components. Changes that can affect activity read the cached flag, alter
 * the links or flags, refresh the subtree, and notify the runtime only if the effective value
 * changed in a loaded scene. Messages find their receivers by method name through the
 * TypeRegistry, and hold them by Ref because a receiver may destroy others.
 */
#include "Engine/Core/GameObject.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/TypeRegistry.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

// Out-of-range layers are clamped: 40 becomes 31 and -1 becomes 0.
void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (GameObject* c : children_) c->SetLayerRecursively(layer);
}

void GameObject::RefreshHierarchyActive() {
    // Reads the parent's cached flag, so the parent must be up to date first; the recursion below
    // therefore runs from the top down.
    bool active = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (active != activeInHierarchy_) {
        activeInHierarchy_ = active;
        // The frame stages test a copy of this flag kept beside each component's entry.
        Runtime& runtime = Runtime::Get();
        for (const auto& c : components_) runtime.SyncDispatch(*c);
    }
    for (GameObject* c : children_) c->RefreshHierarchyActive();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool before = activeInHierarchy();
    activeSelf_ = active;
    RefreshHierarchyActive();
    bool after = activeInHierarchy();
    // Under an inactive parent only activeSelf_ changes: before and after are both false, and no
    // callback is due until the parent is activated.
    if (before != after && scene_ && scene_->isLoaded()) Runtime::Get().OnActivationChanged(*this, after);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Walks up from the new parent before anything is changed. Meeting this object, as the parent
    // itself or higher up, would close a loop and make every upward walk endless.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            LogError("GameObject", "cannot parent \"" + Path() + "\" under its own descendant");
            return;
        }
    }
    // The world pose depends on the parent, so it is read while the old one is still linked.
    Vector3 worldPos = transform_.position();
    Quaternion worldRot = transform_.rotation();
    Vector3 worldScale = transform_.lossyScale();
    bool before = activeInHierarchy();

    if (parent_) parent_->DetachChild(this);
    parent_ = parent;
    // The object becomes the last sibling under its new parent.
    if (parent_) parent_->children_.push_back(this);
    RefreshHierarchyActive();

    // An object follows its parent's scene; a kept object parented into a scene lives with it.
    if (parent_ && parent_->scene_ != scene_ && scene_ && parent_->scene_) {
        Scene* from = scene_;
        Scene* to = parent_->scene_;
        // The subtree is collected first, inactive objects included, so that the walk is finished
        // before ownership starts to move.
        std::vector<GameObject*> subtree;
        VisitSubtree(true, [&](const GameObject& o) {
            subtree.push_back(const_cast<GameObject*>(&o));
            return true;
        });
        for (GameObject* o : subtree) {
            to->Adopt(from->Release(o));
        }
    }

    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        Vector3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vector3::One();
        // Local scale is world scale divided by the parent's, per axis: 6 under a parent of 3
        // gives 2. A zero parent axis cannot be divided by, so the world value is kept as it is.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_.SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                                  safeDiv(worldScale.z, parentScale.z)});
    }
    // Sent once the links, scene and pose are final, so OnParentChanged sees the finished state;
    // activation callbacks follow it.
    NotifyParentChanged();
    bool after = activeInHierarchy();
    if (before != after && scene_ && scene_->isLoaded()) Runtime::Get().OnActivationChanged(*this, after);
}

void GameObject::NotifyParentChanged() {
    VisitSubtree(true, [](const GameObject& o) {
        for (const auto& c : o.components_) {
            Component* comp = c.get();
            // Inactive objects are told too, but a component whose OnCreate has not run yet is
            // passed over.
            if (comp->created_) Runtime::Get().SafeCall(*comp, "OnParentChanged", [comp] { comp->OnParentChanged(); });
        }
        return true;
    });
}

void GameObject::DetachChild(GameObject* child) { std::erase(children_, child); }

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int GameObject::GetSiblingIndex() const {
    if (!parent_) {
        // A root's index is its place among the scene's roots; without a scene it is 0.
        if (!scene_) return 0;
        auto roots = scene_->roots();
        auto it = std::find(roots.begin(), roots.end(), this);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto& list = parent_->children_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    // Roots have no sibling list here, so their order is left alone.
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    // The index counts positions after this object is taken out. Moving A to 1 in A, B, C leaves
    // B, C and then gives B, A, C. SetAsLastSibling passes 3 here, which is clamped to 2, the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void GameObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// The walk starts at this object, so an object counts as a child of itself.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

std::string GameObject::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

// Takes one name per level: "Arms/Flashlight" looks for Arms among the direct children, then for
// Flashlight among those of Arms. Where siblings share a name, the first is followed with no
// return to the others. An empty path gives null, and a trailing slash is ignored.
GameObject* GameObject::Find(std::string_view relativePath) const {
    const GameObject* current = this;
    while (!relativePath.empty()) {
        size_t slash = relativePath.find('/');
        std::string_view part = relativePath.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : current->children_) {
            if (c->name_ == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        relativePath.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

GameObject* GameObject::FindAncestorWithTag(std::string_view tag) const {
    for (GameObject* o = parent_; o; o = o->parent_)
        if (o->tag_ == tag) return o;
    return nullptr;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* info = TypeRegistry::Get().Find(typeName);
    // A registered type that has no component factory also gives null.
    if (!info || !info->createComponent) return nullptr;
    auto c = info->createComponent();
    Component* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner is set before the runtime hears of the component, because callbacks reach their
    // object through it.
    c->owner_ = this;
    components_.push_back(std::move(component));
    if (scene_ && scene_->isLoaded()) Runtime::Get().OnComponentAttached(*c);
}

void GameObject::SendMessage(std::string_view method, const Variant& arg) {
    if (!activeInHierarchy()) return;
    const TypeRegistry& registry = TypeRegistry::Get();
    // Copy: a receiver may add or remove components.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : components_) receivers.emplace_back(c.get());
    for (const auto& ref : receivers) {
        Component* c = ref.Get();
        // A receiver destroyed by an earlier one is skipped, and components added meanwhile do not
        // get this message.
        if (!c || !registry.HasMethod(*c, method)) continue;
        Runtime::Get().SafeCall(*c, "message", [&] {
            // HasMethod has already succeeded, so a false result is reported as an argument
            // mismatch.
            if (!registry.Call(*c, method, arg))
                LogWarning("GameObject", "message \"" + std::string(method) + "\" to " + c->TypeName() + " on \"" +
                                             Path() + "\" has an argument of the wrong type");
        });
    }
}

void GameObject::SendMessageUpwards(std::string_view method, const Variant& arg) {
    // The chain is fixed before the first call, so a receiver that changes parents does not alter
    // who comes next. SendMessage skips inactive ancestors, but those above them are still asked.
    std::vector<Ref<GameObject>> chain;
    for (GameObject* o = this; o; o = o->parent_) chain.emplace_back(o);
    for (const auto& ref : chain)
        if (GameObject* o = ref.Get()) o->SendMessage(method, arg);
}

void GameObject::BroadcastMessage(std::string_view method, const Variant& arg) {
    std::vector<Ref<GameObject>> subtree;
    // Inactive subtrees are left out here; an object deactivated by an earlier receiver is stopped
    // by the check in SendMessage.
    VisitSubtree(false, [&](const GameObject& o) {
        subtree.emplace_back(&o);
        return true;
    });
    for (const auto& ref : subtree)
        if (GameObject* o = ref.Get()) o->SendMessage(method, arg);
}

}  // namespace engine
