/*
 * Records what an effect asks for as a list of commands instead of drawing. Each request appends
 * one command in call order. Alongside the list, the context tracks temporary targets not yet
 * released and keeps one property sheet per shader, which effects fill before they draw.
 */
#include "Engine/Rendering/PostProcessRenderContext.h"

#include <algorithm>

namespace engine {

Vector4 PropertySheet::GetVector(std::string_view name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vector4{} : it->second;
}

PostProcessRenderContext::PostProcessRenderContext(int width, int height, std::string source, std::string destination)
    : width_(width), height_(height), source_(std::move(source)), destination_(std::move(destination)) {}

// Makes the sheet on first request. Map nodes don't move, so the returned reference stays valid
// while other sheets are added.
PropertySheet& PostProcessRenderContext::GetSheet(std::string_view shader) {
    auto it = sheets_.find(shader);
    if (it == sheets_.end()) it = sheets_.emplace(std::string(shader), PropertySheet(std::string(shader))).first;
    return it->second;
}

void PostProcessRenderContext::BeginSample(std::string_view name) {
    Command c;
    c.kind = CommandKind::BeginSample;
    c.name = name;
    commands_.push_back(std::move(c));
}

void PostProcessRenderContext::EndSample(std::string_view name) {
    Command c;
    c.kind = CommandKind::EndSample;
    c.name = name;
    commands_.push_back(std::move(c));
}

void PostProcessRenderContext::GetTemporaryRT(std::string_view name, int width, int height, int depthBits,
                                              FilterMode filter) {
    Command c;
    c.kind = CommandKind::GetTemporary;
    c.name = name;
    c.width = width;
    c.height = height;
    c.depthBits = depthBits;
    c.filter = filter;
    commands_.push_back(std::move(c));
    // One entry per request, so asking twice for the same name needs two releases.
    live_.emplace_back(name);
}

void PostProcessRenderContext::ReleaseTemporaryRT(std::string_view name) {
    Command c;
    c.kind = CommandKind::Release;
    c.name = name;
    commands_.push_back(std::move(c));
    // Removes one matching entry only. A release of a name that isn't live is still recorded as a
    // command but changes nothing here.
    auto it = std::find(live_.begin(), live_.end(), name);
    if (it != live_.end()) live_.erase(it);
}

void PostProcessRenderContext::BlitFullscreenTriangle(std::string_view source, std::string_view target,
                                                      const PropertySheet& sheet, int pass) {
    Command c;
    c.kind = CommandKind::Draw;
    c.source = source;
    c.target = target;
    c.shader = sheet.shader();
    c.pass = pass;
    // Copies the vectors, so a sheet changed and reused for a later pass leaves this command's
    // values as they were.
    c.parameters = sheet.vectors();
    commands_.push_back(std::move(c));
}

void PostProcessRenderContext::Blit(std::string_view source, std::string_view target) {
    Command c;
    c.kind = CommandKind::Copy;
    c.source = source;
    c.target = target;
    commands_.push_back(std::move(c));
}

}  // namespace engine
