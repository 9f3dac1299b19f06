/*
 * Removes a span of classes from an element one by one; an empty span changes nothing.
 */
#include "Sdk/UI/Documents/UIElementExtensions.h"

#include "Engine/UIDocument/VisualElement.h"

namespace Brisel::Sdk {

void UIElementExtensions::RemoveFromClassList(engine::VisualElement& element, std::span<const std::string> classes) {
    for (const std::string& c : classes) element.RemoveFromClassList(c);
}

}  // namespace Brisel::Sdk
