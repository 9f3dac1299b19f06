#pragma once

namespace engine {

class GameObject;
class RectTransform;

// The headless layout pass: every root canvas is fitted to the screen, then each rectangle is
// placed against its parent, top down, with layout groups placing their children first.
class UILayout {
public:
    // The after-frame pass over every loaded scene.
    static void UpdateAll();
    // Lays out one subtree now (its rectangles and groups), against its parents' current rectangles.
    static void ForceRebuildLayoutImmediate(GameObject& root);
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine
