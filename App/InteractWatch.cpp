#include "App/InteractWatch.h"

#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text.h"

namespace {

bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

// "Word [glyph]" of a key row (glyph image first, label text second), empty while it is hidden.
std::string RowText(const engine::GameObject* row) {
    if (!Shown(row) || row->childCount() < 2) return {};
    const auto* label = row->GetChild(1)->GetComponent<engine::Text>();
    const auto* glyph = row->GetChild(0)->GetComponent<engine::Image>();
    std::string text = label ? label->text() : std::string();
    if (glyph && glyph->sprite && !glyph->sprite->texture.empty()) text += " [" + glyph->sprite->texture + "]";
    return text;
}

}  // namespace

void InteractWatch::Report(std::string& last, std::string line) {
    if (line == last) return;
    last = std::move(line);
    if (!last.empty()) engine::Observe(engine::ObservationKind::Hud, last);
}

void InteractWatch::Poll() {
    using Vorlun::Systems::Vorlun_GameManager;
    Vorlun_GameManager* manager = Vorlun_GameManager::HasReference() ? Vorlun_GameManager::Instance() : nullptr;
    if (manager != manager_.Get()) {
        manager_ = manager;
        title_.clear();
        prompt_.clear();
    }
    if (!manager) return;

    std::string title;
    if (const engine::GameObject* info = manager->interactUI.InteractInfoText.Get(); Shown(info))
        if (const auto* text = info->GetComponent<engine::Text>()) title = text->text();
    Report(title_, title.empty() ? std::string() : "Title: " + title);

    std::string prompt;
    for (const engine::GameObject* row : {manager->interactUI.KeyboardButton1.Get(), manager->interactUI.KeyboardButton2.Get()}) {
        const std::string text = RowText(row);
        if (!text.empty()) prompt += (prompt.empty() ? "" : ", ") + text;
    }
    Report(prompt_, prompt.empty() ? std::string() : "Prompt: " + prompt);
}
