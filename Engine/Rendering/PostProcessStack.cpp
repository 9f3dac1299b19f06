/*
 * Maps each concrete settings type to a factory, and to the one renderer made from it on first
 * use. To render, the stack looks up the renderer by the setting's runtime type, lends it the
 * settings pointer, calls Render and takes the pointer back. RenderProfile draws into the caller's
 * context, while RenderCamera gives each effect its own and records it.
 */
#include "Engine/Rendering/PostProcessStack.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/PostProcessProfile.h"
#include "Engine/Rendering/Volume.h"

#include <map>

namespace engine {

namespace {
struct Renderers {
    std::map<std::type_index, std::function<std::unique_ptr<PostProcessEffectRenderer>()>> factories;
    std::map<std::type_index, std::unique_ptr<PostProcessEffectRenderer>> made;
};
// Built on first call, so registration works even from another file's static initialisers.
Renderers& Table() {
    static Renderers table;
    return table;
}
std::deque<PostProcessStack::Render>& Recorded() {
    static std::deque<PostProcessStack::Render> renders;
    return renders;
}
// Gives null for a kind with no factory. The renderer made is shared by all profiles and cameras,
// so state it keeps carries over between renders.
PostProcessEffectRenderer* RendererFor(const PostProcessEffect& settings) {
    Renderers& t = Table();
    const std::type_index kind(typeid(settings));
    auto made = t.made.find(kind);
    if (made != t.made.end()) return made->second.get();
    auto factory = t.factories.find(kind);
    if (factory == t.factories.end()) return nullptr;
    return (t.made[kind] = factory->second()).get();
}
}  // namespace

void PostProcessStack::Register(std::type_index settings,
                                std::function<std::unique_ptr<PostProcessEffectRenderer>()> make) {
    Table().factories[settings] = std::move(make);
    // Drops the renderer already made for this kind, so the next render uses the new factory.
    Table().made.erase(settings);
}

bool PostProcessStack::HasRenderer(const PostProcessEffect& settings) {
    return Table().factories.count(std::type_index(typeid(settings))) > 0;
}

void PostProcessStack::RenderProfile(const PostProcessProfile& profile, PostProcessRenderContext& context) {
    for (const auto& s : profile.settings) {
        if (!s.value || !s.value->enabled) continue;
        PostProcessEffectRenderer* renderer = RendererFor(*s.value);
        if (!renderer) continue;
        renderer->baseSettings = s.value.get();
        renderer->Render(context);
        // The profile owns the settings, so the long-lived renderer must not keep pointing at them
        // after the call.
        renderer->baseSettings = nullptr;
    }
}

void PostProcessStack::RenderCamera(Camera& camera) {
    if (Table().factories.empty()) return;
    for (Volume* volume : camera.gameObject().GetComponents<Volume>()) {
        if (!volume->isActiveAndEnabled() || !volume->sharedProfile) continue;
        for (const auto& s : volume->sharedProfile->settings) {
            // Checked before the context is built, so effects without a renderer leave no record.
            if (!s.value || !s.value->enabled || !HasRenderer(*s.value)) continue;
            const TypeInfo* info = TypeRegistry::Get().OfAsset(*s.value);
            // A new context per effect: sheets and temporary targets don't carry over to the next
            // one.
            Render render{camera.gameObject().Path(), info ? info->name : std::string(),
                          PostProcessRenderContext(camera.pixelWidth(), camera.pixelHeight())};
            PostProcessEffectRenderer* renderer = RendererFor(*s.value);
            renderer->baseSettings = s.value.get();
            renderer->Render(render.context);
            renderer->baseSettings = nullptr;
            auto& recorded = Recorded();
            recorded.push_back(std::move(render));
            // Adding the 65th render drops the oldest, leaving 64.
            if (recorded.size() > MaxRecordedRenders) recorded.pop_front();
        }
    }
}

const std::deque<PostProcessStack::Render>& PostProcessStack::renders() { return Recorded(); }

void PostProcessStack::ClearRenders() { Recorded().clear(); }

}  // namespace engine
