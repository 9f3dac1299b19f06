#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

// One row of the controls list: an action's binding part, the control bound to it as a glyph or a
// text, and the button that starts a rebind. Created by the pause menu from its row template.
class InputActionProperties : public engine::Component {
public:
    // Stored in data as an int: only append.
    enum class DisplayType { None = 0, Text = 1, Image = 2 };

    static constexpr const char* PressButtonText = "Press button...";

    // How the row shows its control for gamepads and for the keyboard and mouse.
    DisplayType consoleDisplay = DisplayType::Text;
    DisplayType keybaordDisplay = DisplayType::Text;
    // What the row shows now (run time).
    DisplayType currentDisplay = DisplayType::None;

    engine::Ref<engine::Text> actionNameText;
    engine::Ref<engine::Text> displayText;
    engine::Ref<engine::Image> displaySprite;
    engine::Ref<engine::Button> controlBtn;

    // ---- The binding part (run time)
    int bindingIndex = -1;
    std::string realActionName;
    bool notRebindable = false;

    // ---- Display history (run time): what a reset puts back
    std::string oldDisplayString;
    std::shared_ptr<engine::Sprite> oldDisplaySprite;
    std::string ovrdDisplayString;
    std::shared_ptr<engine::Sprite> ovrdDisplaySprite;
    // The last display set was an override: a reset keeps showing it.
    bool isOverride = false;

    // The shown row name.
    const std::string& ActionName() const { return m_ActionName; }
    void SetActionName(const std::string& name);

    void SetDisplay(std::shared_ptr<engine::Sprite> sprite, bool setOvrd);
    void SetDisplay(const std::string& text, bool setOvrd);
    void ResetDisplay();
    // Shows `text` as if the row had just been built with it: no earlier display to go back to.
    void ShowFresh(const std::string& text);
    void ShowFresh(std::shared_ptr<engine::Sprite> sprite);
    // Bound to the row's button.
    void StartRebind();

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<InputActionProperties>& type);

private:
    void ShowText(bool show);
    void ShowImage(bool show);
    std::string ShownText() const;
    std::shared_ptr<engine::Sprite> ShownSprite() const;
    void SetShownText(const std::string& text);
    void SetShownSprite(std::shared_ptr<engine::Sprite> sprite);

    std::string m_ActionName;
};
