#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"

#include <string>
#include <string_view>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Vorlun::UI {

// Colours a menu button from its editor-bound pointer events. Sits on the button's image; the
// first child holds the label. A held button (a selected tab) keeps its hold colours until released.
class MenuEvents : public engine::Component {
public:
    engine::Ref<engine::Button> btn;  // the parent's button, taken at the first frame
    engine::Color TxtNormalColor = engine::Color::White();
    engine::Color BtnNormalColor = engine::Color::White();
    // Label colours
    engine::Color HoverColor = engine::Color::White();
    engine::Color PressedColor = engine::Color::White();
    engine::Color HoldColor = engine::Color::White();
    // Image colours
    engine::Color ButtonHover = engine::Color::White();
    engine::Color ButtonPressed = engine::Color::White();
    engine::Color ButtonHold = engine::Color::White();
    bool isPressed = false;  // start held

    bool hover = false;
    bool pressed = false;

    void ButtonHoldEvent(bool Hold);
    void ButtonHoverEvent();
    void ButtonPressedEvent();
    void ButtonNormalEvent();
    // HTML colour texts ("#RRGGBB", "#RRGGBBAA" or a name); transparent black when unreadable, opaque
    // black on a button that is not interactable.
    void ChangeTextColor(const std::string& color);
    void ChangeImageColor(const std::string& color);

    void OnStart() override;

    static void Reflect(engine::TypeBuilder<MenuEvents>& type);

private:
    engine::Text* Label() const;
    engine::Image* OwnImage() const;
    void Paint(engine::Color image, engine::Color label);
    engine::Color Parsed(std::string_view color) const;
    // A missing image or label is logged once; the colours go to what is there.
    void ReportMissing(const char* what);

    bool reportedImage_ = false;
    bool reportedLabel_ = false;
};

}  // namespace Vorlun::UI
