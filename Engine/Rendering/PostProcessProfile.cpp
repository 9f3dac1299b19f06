/*
 * Copies, creates and tidies effect profiles. Copying clones each setting, and loading reduces the
 * list to one setting per concrete type, which lookups by kind rely on.
 */
#include "Engine/Rendering/PostProcessProfile.h"

#include "Engine/Core/Log.h"

#include <typeindex>

namespace engine {

// Takes name() rather than name_, so a copy of a profile named only by its asset keeps that name.
PostProcessProfile::PostProcessProfile(const PostProcessProfile& other) : Asset(other), name_(other.name()) {
    for (const auto& s : other.settings) {
        if (!s.value) continue;
        // A setting that can't be cloned is left out, so the list holds no null for it.
        if (auto copy = CloneAssetAs<PostProcessEffect>(*s.value)) settings.push_back({std::move(copy)});
    }
}

std::shared_ptr<PostProcessProfile> PostProcessProfile::Create(std::string name) {
    auto p = std::make_shared<PostProcessProfile>();
    p->name_ = std::move(name);
    return p;
}

void PostProcessProfile::OnLoaded() {
    // One setting per kind: a second one of a kind would never be found, so it is dropped loudly.
    std::vector<InlineAsset<PostProcessEffect>> kept;
    for (auto& s : settings) {
        if (!s.value) continue;
        bool duplicate = false;
        // Compares the concrete types behind the base pointers: A, B, A keeps the first A and B.
        for (const auto& k : kept)
            if (std::type_index(typeid(*k.value)) == std::type_index(typeid(*s.value))) duplicate = true;
        if (duplicate) {
            const TypeInfo* info = TypeRegistry::Get().OfAsset(*s.value);
            LogError("PostProcess", "profile \"" + assetPath() + "\" lists " + (info ? info->name : "an effect") +
                                        " twice; the first is used");
            continue;
        }
        kept.push_back(std::move(s));
    }
    settings = std::move(kept);
}

}  // namespace engine
