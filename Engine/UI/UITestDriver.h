#pragma once

#include "Engine/Math/Vector.h"

namespace engine {

class GameObject;

// Synthesised pointer and selection input for tests and scripted runs, through the current event
// system. Each returns false (with a logged error) when there is no event system or no widget
// rectangle.
class UITestDriver {
public:
    // The screen point at the centre of a widget's rectangle.
    [[nodiscard]] static bool CenterOf(const GameObject& widget, Vector2& out);

    [[nodiscard]] static bool Hover(Vector2 screenPoint);
    // Mouse press and release at one point.
    [[nodiscard]] static bool ClickAt(Vector2 screenPoint);
    // Clicks the widget's centre; whatever is topmost there receives it, as for a player.
    [[nodiscard]] static bool Click(const GameObject& widget);
    // Touch down and up at one point.
    [[nodiscard]] static bool Tap(Vector2 screenPoint, int touchId = 0);
    // Press at `from`, `steps` moves to `to`, release there.
    [[nodiscard]] static bool Drag(Vector2 from, Vector2 to, int steps = 4);
    [[nodiscard]] static bool DragWidget(const GameObject& widget, Vector2 to, int steps = 4);
    // Selects (or with null, clears) through the event system.
    [[nodiscard]] static bool Select(GameObject* object);
};

}  // namespace engine
