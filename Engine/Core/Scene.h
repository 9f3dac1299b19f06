#pragma once

#include "Engine/Core/GameObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SceneSettings {
    Vector3 gravity{0, -9.81f, 0};
    std::string navigation;  // bake parameters as authored (JSON text)
};

// A loaded scene: owns its objects, kept in creation order for scene-wide look-ups.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::string& path() const { return path_; }
    bool isLoaded() const { return loaded_; }
    SceneSettings settings;

    std::vector<GameObject*> roots() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Look-ups in creation order; pending-destroy objects count until the end of the frame.
    GameObject* Find(std::string_view name, bool includeInactive = false) const;
    // "Root/Child/Leaf"; active objects only: an inactive object on the path means no match.
    GameObject* FindByPath(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag, bool includeInactive = false) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag, bool includeInactive = false) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (!includeInactive && !o->activeInHierarchy()) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (!includeInactive && !o->activeInHierarchy()) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }

private:
    friend class Runtime;
    friend class SceneLoader;
    friend class SceneBuild;
    friend class GameObject;

    GameObject* Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);

    std::string name_;
    int buildIndex_ = -1;
    std::string path_;
    bool loaded_ = false;    // creation notices have gone out
    bool persistent_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
