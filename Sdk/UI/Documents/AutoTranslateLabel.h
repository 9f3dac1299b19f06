#pragma once

#include "Sdk/UI/Documents/RelativeAxisWithNone.h"

#include "Engine/UIDocument/TextElement.h"

#include <optional>
#include <string>

namespace Brisel::Sdk {

// A label showing a phrase in the player's language, with the language's font. It keeps the
// language that was current when it was built. Its text can be sized relative to its parent, or
// shrunk to fit its width.
class AutoTranslateLabel : public engine::TextElement {
public:
    static constexpr const char* TypeName = "Brisel.Sdk.AutoTranslateLabel";
    static constexpr const char* NoText = "%none%";
    static constexpr const char* LayoutDefaultValue = "Label";

    // A label made in code has no default text; one made by a layout starts with LayoutDefaultValue.
    AutoTranslateLabel();
    static std::shared_ptr<AutoTranslateLabel> CreateForLayout();

    std::string phraseCode;
    std::optional<std::string> defaultValue;
    float textSizePercent = 0;
    RelativeAxisWithNone textSizeRelativeAxis = RelativeAxisWithNone::None;

    // Sets the text (phrase, else the default, else NoText) and the language's font.
    void UpdateLabel();
    // Applies the size relative to the parent, when one is set.
    void UpdateTextSize();

    void OnAttributesRead() override;
    static void Register();

private:
    void OnGeometryChanged();
};

}  // namespace Brisel::Sdk
