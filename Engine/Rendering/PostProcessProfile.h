#pragma once

#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Core/InlineAsset.h"
#include "Engine/Rendering/PostProcessEffect.h"

#include <memory>
#include <vector>

namespace engine {

// The effect settings of a post-process volume, at most one per kind. Data lists them as
// {"settings": [{"type": "ColorGrading", "fields": {...}}, ...]}.
class PostProcessProfile : public Asset {
public:
    PostProcessProfile() = default;
    // A deep copy: the copy's settings are its own.
    PostProcessProfile(const PostProcessProfile& other);
    PostProcessProfile& operator=(const PostProcessProfile&) = delete;

    static std::shared_ptr<PostProcessProfile> Create(std::string name);
    const std::string& name() const { return name_.empty() ? assetName() : name_; }

    // The settings of a kind, or none when the profile has no such effect.
    template <typename T>
    T* TryGetSettings() const {
        for (const auto& s : settings)
            if (auto* t = dynamic_cast<T*>(s.value.get())) return t;
        return nullptr;
    }
    template <typename T>
    bool HasSettings() const {
        return TryGetSettings<T>() != nullptr;
    }
    // Adds the kind (or gives the one there).
    template <typename T>
    T* AddSettings() {
        if (T* t = TryGetSettings<T>()) return t;
        auto made = std::make_shared<T>();
        T* raw = made.get();
        settings.push_back({std::move(made)});
        return raw;
    }
    template <typename T>
    void RemoveSettings() {
        std::erase_if(settings, [](const InlineAsset<PostProcessEffect>& s) { return dynamic_cast<T*>(s.value.get()); });
    }

    void OnLoaded() override;

    static void Reflect(TypeBuilder<PostProcessProfile>& type) { type.Field("settings", &PostProcessProfile::settings); }

    std::vector<InlineAsset<PostProcessEffect>> settings;

private:
    std::string name_;
};

}  // namespace engine
