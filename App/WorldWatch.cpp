#include "App/WorldWatch.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/RenderTexture.h"
#include "Engine/Rendering/TextMesh.h"

#include <memory>

namespace {

// Polls after an object is first seen in which its changes are its own set-up (a scene's first
// frame switches lamps to their power and fills displays), not something the player did.
constexpr uint64_t SettlePolls = 2;

bool Settling(uint64_t firstPoll, uint64_t poll) { return poll < firstPoll + SettlePolls; }

// What a mesh renderer's picture shows: the name of the camera that renders into its render
// texture (`live`), or its plain texture's name; empty for none.
std::string Picture(engine::Renderer& renderer, bool& live) {
    live = false;
    const std::shared_ptr<engine::Material> material = renderer.sharedMaterial();
    const std::shared_ptr<engine::Texture> texture = material ? material->mainTexture() : nullptr;
    if (!texture) return {};
    if (const auto* target = dynamic_cast<const engine::RenderTexture*>(texture.get())) {
        live = true;
        const engine::Camera* camera = target->Source();
        return camera ? camera->gameObject().name() : std::string();
    }
    return texture->name();
}

}  // namespace

void WorldWatch::Poll() {
    ++poll_;
    PollTexts();
    PollScreens();
    PollLights();
}

WorldWatch::Seen& WorldWatch::Look(std::unordered_map<uint64_t, Seen>& seen, uint64_t id, const std::string& shown,
                                   bool& fresh) {
    auto [it, inserted] = seen.try_emplace(id);
    fresh = inserted;
    if (inserted) {
        it->second.shown = shown;
        it->second.firstPoll = poll_;
    }
    it->second.poll = poll_;
    return it->second;
}

void WorldWatch::PollTexts() {
    for (engine::TextMesh* mesh : engine::Runtime::Get().FindObjectsOfType<engine::TextMesh>(true)) {
        if (mesh->IsPendingDestroy()) continue;
        bool fresh = false;
        Seen& seen = Look(texts_, mesh->Id(), mesh->text, fresh);
        // A text changed while hidden prints when it shows.
        if (fresh || !mesh->isActiveAndEnabled() || mesh->text == seen.shown) continue;
        seen.shown = mesh->text;
        if (!seen.shown.empty() && !Settling(seen.firstPoll, poll_))
            engine::Observe(engine::ObservationKind::Text, mesh->gameObject().name() + ": " + seen.shown);
    }
    Forget(texts_);
}

void WorldWatch::PollScreens() {
    for (engine::Renderer* renderer : engine::Renderer::allRenderers()) {
        if (!dynamic_cast<engine::MeshRenderer*>(renderer) || renderer->IsPendingDestroy()) continue;
        bool live = false;
        const std::string shown = Picture(*renderer, live);
        const bool visible = renderer->isActiveAndEnabled();
        bool fresh = false;
        // A hidden screen's camera is not seen yet: it prints when the screen shows.
        Seen& seen = Look(screens_, renderer->Id(), live && !visible ? std::string() : shown, fresh);
        if (fresh) {
            // A screen showing a camera is news from the start; a plain picture only once it changes.
            if (live && visible && !shown.empty()) Report(engine::ObservationKind::Screen, *renderer, ": " + shown);
            continue;
        }
        if (!visible || shown == seen.shown) continue;
        seen.shown = shown;
        if (!shown.empty() && (live || !Settling(seen.firstPoll, poll_)))
            Report(engine::ObservationKind::Screen, *renderer, ": " + shown);
    }
    Forget(screens_);
}

void WorldWatch::PollLights() {
    for (engine::Light* light : engine::Runtime::Get().FindObjectsOfType<engine::Light>(true)) {
        if (light->IsPendingDestroy()) continue;
        const std::string state = light->enabled() ? "on" : "off";
        bool fresh = false;
        Seen& seen = Look(lights_, light->Id(), state, fresh);
        if (fresh || state == seen.shown) continue;
        seen.shown = state;
        if (!Settling(seen.firstPoll, poll_)) Report(engine::ObservationKind::Light, *light, " " + state);
    }
    Forget(lights_);
}

void WorldWatch::Report(engine::ObservationKind kind, const engine::Component& component, const std::string& what) {
    engine::Observe(kind, component.gameObject().Path() + what);
}

void WorldWatch::Forget(std::unordered_map<uint64_t, Seen>& seen) const {
    std::erase_if(seen, [this](const auto& entry) { return entry.second.poll != poll_; });
}
