#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/TextLabel.h"

#include <optional>
#include <string>

namespace Brisel::Sdk::UI::Canvas::Scripts {

// Fills a styled label once at start with a translated phrase, or the default text when the phrase
// is missing; later language changes do not reach it.
class StyledTextTranslator : public engine::Component {
public:
    // Shown where a default is needed and none is set (an empty default is a text, and is shown).
    static constexpr const char* NoneText = "%none%";

    std::string phraseCode;
    std::optional<std::string> defaultValue;  // null in data is none
    engine::Ref<engine::TextLabel> text;

    // Takes the label on the same object.
    void Reset();
    void OnStart() override;

    static void Reflect(engine::TypeBuilder<StyledTextTranslator>& type);

private:
    std::string DefaultText() const { return defaultValue ? *defaultValue : std::string(NoneText); }
};

}  // namespace Brisel::Sdk::UI::Canvas::Scripts
