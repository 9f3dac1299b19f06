/*
 * Defines how an optional string is loaded, saved and converted as a reflected field, then fills a
 * text label once at start. The codec keeps null apart from the empty string because the two
 * differ on screen: a null default shows the placeholder, an empty one shows nothing.
 */
#include "Sdk/UI/Canvas/Scripts/StyledTextTranslator.h"

#include "Sdk/Language/LanguageManager.h"

#include "Engine/Core/Log.h"

namespace engine {

// A text that may be none: null in data, distinct from the empty text.
template <>
struct FieldCodec<std::optional<std::string>> {
    // C++ requires this specialisation to be declared before the first use that would instantiate
    // it for this type.
    static constexpr FieldType Type = FieldType::String;
    static bool Read(std::optional<std::string>& out, const JsonValue& j, LoadContext& ctx) {
        // The comma expression clears the value and reports success: null is valid data.
        if (j.is_null()) return out.reset(), true;
        // Any other kind is reported through the context and leaves `out` unchanged.
        if (!j.is_string()) {
            ctx.Error(std::string("expected a string or null, found ") + detail::JsonKindName(j));
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
    static JsonValue Write(const std::optional<std::string>& v) { return v ? JsonValue(*v) : JsonValue(nullptr); }
    static Variant ToVariant(const std::optional<std::string>& v) { return v ? Variant(*v) : Variant{}; }
    static bool FromVariant(std::optional<std::string>& out, const Variant& v) {
        // None clears the value, a string replaces it, and any other variant is refused with `out`
        // unchanged.
        if (IsNone(v)) return out.reset(), true;
        if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
        return false;
    }
};

}  // namespace engine

namespace Brisel::Sdk::UI::Canvas::Scripts {

void StyledTextTranslator::Reset() { text = engine::Ref<engine::TextLabel>(gameObject().GetComponent<engine::TextLabel>()); }

void StyledTextTranslator::OnStart() {
    engine::TextLabel* label = text.Get();
    if (!label) {
        engine::LogError("StyledTextTranslator", "no styled text label to fill on " + gameObject().Path());
        return;
    }
    std::string shown;
    if (phraseCode.empty()) {
        shown = DefaultText();
    } else {
        std::optional<std::string> translated = LanguageManager::GetTranslate(phraseCode);
        // An empty translation counts as missing, unlike an empty default, which is shown as it
        // is.
        shown = translated && !translated->empty() ? *translated : DefaultText();
    }
    label->SetText(shown);
}

void StyledTextTranslator::Reflect(engine::TypeBuilder<StyledTextTranslator>& type) {
    type.Field("phraseCode", &StyledTextTranslator::phraseCode);
    type.Field("defaultValue", &StyledTextTranslator::defaultValue);
    type.Field("text", &StyledTextTranslator::text);
}

}  // namespace Brisel::Sdk::UI::Canvas::Scripts
