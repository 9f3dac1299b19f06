/*
 * Paints a menu button's image and label in step with its pointer events. OnStart records the
 * scene colours as the normal ones; hold, hover and press then go through Paint, and
 * ButtonNormalEvent restores the normal pair. The hover and pressed flags decide whether that
 * restore happens. ChangeTextColor and ChangeImageColor bypass the flags and the stored colours,
 * so the next Paint overwrites what they set.
 */
#include "Core/Base/UI/Menu/MenuEvents.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace Vorlun::UI {

// Looked up on each call, so a replaced first child is picked up; null without children or when
// the first one has no text.
engine::Text* MenuEvents::Label() const {
    engine::GameObject& self = gameObject();
    if (self.childCount() == 0) return nullptr;
    engine::GameObject* first = self.GetChild(0);
    return first ? first->GetComponent<engine::Text>() : nullptr;
}

engine::Image* MenuEvents::OwnImage() const { return gameObject().GetComponent<engine::Image>(); }

void MenuEvents::ReportMissing(const char* what) {
    // Compares the characters, not the pointers. Anything but "image" counts as the label, and
    // each kind has its own flag, so a missing image does not silence a missing label.
    bool& reported = std::string_view(what) == "image" ? reportedImage_ : reportedLabel_;
    if (reported) return;
    reported = true;
    engine::LogError("MenuEvents", gameObject().Path() + " has no " + what + "; its colour is not changed.");
}

void MenuEvents::OnStart() {
    if (engine::GameObject* parent = gameObject().parent())
        if (engine::Button* button = parent->GetComponent<engine::Button>()) btn = button;
    // Must run before the hold below, or the hold colours would be recorded as the normal ones.
    // Authored normal colours survive only where the label or image is missing.
    if (engine::Text* label = Label()) TxtNormalColor = label->color;
    if (engine::Image* image = OwnImage()) BtnNormalColor = image->color;
    if (isPressed) ButtonHoldEvent(true);
}

void MenuEvents::Paint(engine::Color image, engine::Color label) {
    if (engine::Image* i = OwnImage()) i->color = image;
    else ReportMissing("image");
    if (engine::Text* t = Label()) t->color = label;
    else ReportMissing("label");
}

void MenuEvents::ButtonHoldEvent(bool Hold) {
    // Cleared on release too, so a following ButtonNormalEvent paints nothing until the next
    // hover.
    hover = false;
    pressed = Hold;
    if (Hold) Paint(ButtonHold, HoldColor);
    else Paint(BtnNormalColor, TxtNormalColor);
}

void MenuEvents::ButtonHoverEvent() {
    Paint(ButtonHover, HoverColor);
    hover = true;
}

// A press paints but does not hold: only ButtonHoldEvent sets `pressed`.
void MenuEvents::ButtonPressedEvent() { Paint(ButtonPressed, PressedColor); }

void MenuEvents::ButtonNormalEvent() {
    // Only a hover is undone, and not while held: with hover true and pressed true this returns
    // before painting.
    if (!hover || pressed) return;
    Paint(BtnNormalColor, TxtNormalColor);
    hover = false;
}

engine::Color MenuEvents::Parsed(std::string_view color) const {
    // Tested before parsing, so a disabled button turns black whatever the text says. Without a
    // button the text is parsed.
    if (const engine::Button* button = btn.Get(); button && !button->interactable()) return engine::Color::Black();
    return engine::ParseHtmlColor(color).color;
}

void MenuEvents::ChangeTextColor(const std::string& color) {
    if (engine::Text* t = Label()) t->color = Parsed(color);
    else ReportMissing("label");
}

void MenuEvents::ChangeImageColor(const std::string& color) {
    if (engine::Image* i = OwnImage()) i->color = Parsed(color);
    else ReportMissing("image");
}

// The hover and pressed flags and the two report flags are left out, being run-time state.
void MenuEvents::Reflect(engine::TypeBuilder<MenuEvents>& type) {
    type.Field("btn", &MenuEvents::btn);
    type.Field("TxtNormalColor", &MenuEvents::TxtNormalColor);
    type.Field("BtnNormalColor", &MenuEvents::BtnNormalColor);
    type.Field("HoverColor", &MenuEvents::HoverColor);
    type.Field("PressedColor", &MenuEvents::PressedColor);
    type.Field("HoldColor", &MenuEvents::HoldColor);
    type.Field("ButtonHover", &MenuEvents::ButtonHover);
    type.Field("ButtonPressed", &MenuEvents::ButtonPressed);
    type.Field("ButtonHold", &MenuEvents::ButtonHold);
    type.Field("isPressed", &MenuEvents::isPressed);
    type.Method("ButtonHoldEvent", &MenuEvents::ButtonHoldEvent);
    type.Method("ButtonHoverEvent", &MenuEvents::ButtonHoverEvent);
    type.Method("ButtonPressedEvent", &MenuEvents::ButtonPressedEvent);
    type.Method("ButtonNormalEvent", &MenuEvents::ButtonNormalEvent);
    type.Method("ChangeTextColor", &MenuEvents::ChangeTextColor);
    type.Method("ChangeImageColor", &MenuEvents::ChangeImageColor);
}

}  // namespace Vorlun::UI
