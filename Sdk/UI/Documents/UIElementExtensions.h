#pragma once

#include <span>
#include <string>

namespace engine {
class VisualElement;
}

namespace Brisel::Sdk {

// Class-list edits on document elements.
class UIElementExtensions {
public:
    // Removes each class, in order.
    static void RemoveFromClassList(engine::VisualElement& element, std::span<const std::string> classes);
};

}  // namespace Brisel::Sdk
