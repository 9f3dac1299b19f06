/*
 * Lets a boolean member of another component choose one of two words for an object's title or use
 * text. OnCreate prepares the member reference once, and OnFrame reads it and overwrites the
 * chosen text every frame.
 */
#include "Core/Base/Interact/UIObjectInfo.h"

#include <cctype>
#include <variant>

namespace Vorlun::Systems {

using Kestrane::Utility::ReflectionUtil;

// Both the instance and the member name are needed; without them the texts stay as set.
bool UIObjectInfo::HasMember() const { return DynamicTitle.Instance.IsValid() && !DynamicTitle.ReflectName.empty(); }

void UIObjectInfo::OnCreate() {
    if (HasMember()) ReflectionUtil::Setup(DynamicTitle);
}

void UIObjectInfo::OnFrame() {
    if (!HasMember() || !DynamicTitle.IsSettedUp) return;
    const engine::Variant value = ReflectionUtil::Get(DynamicTitle);
    // Only a boolean member chooses a word; anything else leaves the texts as they are.
    const bool* state = std::get_if<bool>(&value);
    if (!state) return;
    std::string word = *state ? DynamicTrue : DynamicFalse;
    // The cast to unsigned char matters because toupper is undefined for negative values other
    // than EOF.
    if (isUppercased)
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // With the default words, true writes "Close" and false "Open".
    if (dynamicUseText) {
        UseText = std::move(word);
    } else {
        ObjectTitle = std::move(word);
    }
}

void UIObjectInfo::Reflect(engine::TypeBuilder<UIObjectInfo>& type) {
    type.Field("ObjectTitle", &UIObjectInfo::ObjectTitle);
    type.Field("UseText", &UIObjectInfo::UseText);
    type.Field("DynamicTitle", &UIObjectInfo::DynamicTitle);
    type.Field("DynamicTrue", &UIObjectInfo::DynamicTrue);
    type.Field("DynamicFalse", &UIObjectInfo::DynamicFalse);
    type.Field("isUppercased", &UIObjectInfo::isUppercased);
    type.Field("dynamicUseText", &UIObjectInfo::dynamicUseText);
}

}  // namespace Vorlun::Systems
