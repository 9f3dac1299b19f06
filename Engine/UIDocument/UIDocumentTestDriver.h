#pragma once

#include "Engine/Math/Vector.h"

#include <string_view>

namespace engine {

class VisualElement;

// Synthesised pointer presses on documents, for tests and scripted runs. A press is a pointer
// down and up at one panel point; whatever is topmost there receives it, as for a player. Each
// returns false (with a logged error) when there is nothing to press.
class UIDocumentTestDriver {
public:
    [[nodiscard]] static bool PointerDownAt(Vector2 panelPoint);
    [[nodiscard]] static bool PointerUpAt(Vector2 panelPoint);
    [[nodiscard]] static bool PressAt(Vector2 panelPoint);
    // At the centre of the element's bounds; it must be laid out and shown.
    [[nodiscard]] static bool Press(const VisualElement& element);
    // The first element of that name in the shown documents, top first; none when there is none.
    static VisualElement* FindNamed(std::string_view name);
    [[nodiscard]] static bool PressNamed(std::string_view name);
};

}  // namespace engine
