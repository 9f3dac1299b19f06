/*
 * Shows a row's binding as a text or a glyph and can put an earlier display back. The two
 * SetDisplay forms show one kind, hide the other and record both what was shown before and what is
 * new; ResetDisplay later chooses between these by isOverride. StartRebind puts up a prompt and
 * hands the row to MenuController, which ends the prompt through SetDisplay or ResetDisplay.
 */
#include "Core/Base/UI/Menu/InputActionProperties.h"

#include "Core/Base/UI/Menu/MenuController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text.h"

void InputActionProperties::SetActionName(const std::string& name) {
    engine::Text* text = actionNameText.Get();
    if (!text) return;
    text->SetText(name);
    m_ActionName = name;
}

void InputActionProperties::OnEnable() {
    if (!notRebindable) return;
    if (engine::Button* button = controlBtn.Get()) button->SetInteractable(false);
}

void InputActionProperties::ShowText(bool show) {
    if (engine::Text* text = displayText.Get()) text->gameObject().SetActive(show);
}

void InputActionProperties::ShowImage(bool show) {
    if (engine::Image* image = displaySprite.Get()) image->gameObject().SetActive(show);
}

std::string InputActionProperties::ShownText() const {
    engine::Text* text = displayText.Get();
    return text ? text->text() : std::string();
}

std::shared_ptr<engine::Sprite> InputActionProperties::ShownSprite() const {
    engine::Image* image = displaySprite.Get();
    return image ? image->sprite : nullptr;
}

void InputActionProperties::SetShownText(const std::string& text) {
    // Setting the same text again would report the line again; only a change is news.
    if (engine::Text* t = displayText.Get(); t && t->text() != text) t->SetText(text);
}

void InputActionProperties::SetShownSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (engine::Image* image = displaySprite.Get()) image->sprite = std::move(sprite);
}

void InputActionProperties::SetDisplay(std::shared_ptr<engine::Sprite> sprite, bool setOvrd) {
    currentDisplay = DisplayType::Image;
    std::shared_ptr<engine::Sprite> shown = ShownSprite();
    // Read before the image is overwritten. An image without a sprite has nothing to go back to,
    // so the new sprite also serves as the old one.
    oldDisplaySprite = shown ? shown : sprite;
    ovrdDisplaySprite = sprite;
    SetShownSprite(sprite);
    ShowImage(true);
    ShowText(false);
    isOverride = setOvrd;
}

void InputActionProperties::SetDisplay(const std::string& text, bool setOvrd) {
    currentDisplay = DisplayType::Text;
    std::string shown = ShownText();
    // With "E" shown and "F" given, the old text becomes "E" and the override "F". A reset then
    // shows "F" if setOvrd was true and "E" if not.
    oldDisplayString = shown.empty() ? text : shown;
    ovrdDisplayString = text;
    SetShownText(text);
    ShowText(true);
    ShowImage(false);
    isOverride = setOvrd;
}

void InputActionProperties::ShowFresh(const std::string& text) {
    SetDisplay(text, false);
    // SetDisplay has just kept the text shown before as the old one; replacing it makes a reset
    // return to this text.
    oldDisplayString = text;
}

void InputActionProperties::ShowFresh(std::shared_ptr<engine::Sprite> sprite) {
    SetDisplay(sprite, false);
    oldDisplaySprite = sprite;
}

void InputActionProperties::ResetDisplay() {
    // Both kinds get their content back, but only the one named by currentDisplay is shown; with
    // None the visibility of both stays as it is.
    SetShownText(isOverride ? ovrdDisplayString : oldDisplayString);
    SetShownSprite(isOverride ? ovrdDisplaySprite : oldDisplaySprite);
    if (currentDisplay == DisplayType::Text) {
        ShowText(true);
        ShowImage(false);
    } else if (currentDisplay == DisplayType::Image) {
        ShowImage(true);
        ShowText(false);
    }
}

void InputActionProperties::StartRebind() {
    // Asked here as well as in OnEnable, so the rule holds whatever state the button is in.
    if (notRebindable) return;
    if (!MenuController::HasReference()) {
        engine::LogError("InputControl", "MenuController reference does not exist on the scene!");
        return;
    }
    ShowImage(false);
    // Written past the display history, so ResetDisplay can take the prompt away again.
    SetShownText(PressButtonText);
    ShowText(true);
    MenuController::Reference->StartInteractiveRebind(this, realActionName, bindingIndex);
}

void InputActionProperties::Reflect(engine::TypeBuilder<InputActionProperties>& type) {
    type.Field("consoleDisplay", &InputActionProperties::consoleDisplay);
    type.Field("keybaordDisplay", &InputActionProperties::keybaordDisplay);
    type.Field("actionNameText", &InputActionProperties::actionNameText);
    type.Field("displayText", &InputActionProperties::displayText);
    type.Field("displaySprite", &InputActionProperties::displaySprite);
    type.Field("controlBtn", &InputActionProperties::controlBtn);
    type.Method("StartRebind", &InputActionProperties::StartRebind);
    type.Method("ResetDisplay", &InputActionProperties::ResetDisplay);
}
