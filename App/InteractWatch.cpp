#include "App/InteractWatch.h"

#include "Core/Base/Managers/Input/CrossPlatformSprites.h"
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "Engine/Input/InputControlNames.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace {

bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

// The row only holds the glyph picture, so the control is found back through the glyph table of
// the device in use; its display name is what a player reads on the pad or keyboard. A glyph the
// table does not give for any control stays as its picture's name.
std::string ControlName(const std::string& glyph) {
    using Kestrane::Input::InputHandler;
    const std::shared_ptr<Kestrane::Input::CrossPlatformSprites> sprites = InputHandler::GetSprites();
    if (!sprites) return glyph;
    const InputHandler::Device device = InputHandler::CurrentDevice();
    std::vector<std::string> paths;
    for (const std::string& button : engine::InputControlNames::GamepadButtons()) paths.push_back("<Gamepad>/" + button);
    for (const char* button : {"leftButton", "rightButton", "middleButton"}) paths.push_back(std::string("<Mouse>/") + button);
    for (const std::string& key : engine::InputControlNames::KeyboardKeys()) paths.push_back("<Keyboard>/" + key);
    for (const std::string& path : paths)
        if (sprites->GetSprite(path, device) == glyph) return engine::InputControlNames::DisplayName(path);
    return glyph;
}

// "Word [glyph]" of a key row (glyph image first, label text second), empty while it is hidden.
std::string RowText(const engine::GameObject* row) {
    if (!Shown(row) || row->childCount() < 2) return {};
    const auto* label = row->GetChild(1)->GetComponent<engine::Text>();
    const auto* glyph = row->GetChild(0)->GetComponent<engine::Image>();
    std::string text = label ? label->text() : std::string();
    if (glyph && glyph->sprite && !glyph->sprite->texture.empty()) text += " [" + ControlName(glyph->sprite->texture) + "]";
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
        examineName_.clear();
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

    std::string examined;
    if (const engine::Text* text = manager->userInterface.ExamineText.Get(); text && Shown(&text->gameObject()))
        examined = text->text();
    Report(examineName_, examined.empty() ? std::string() : "Examine name: " + examined);
}
