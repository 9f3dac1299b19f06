#pragma once

#include "Engine/Math/Rect.h"

namespace engine {

class VisualElement;

// The document tree's minimal, deterministic layout: px and % sizes, auto sizes from content (the
// text measure, or the children), a single-line flex column or row with grow, justify and align,
// and absolute elements placed by left and top. No wrapping, margins or padding. Geometry-changed
// events go out after the pass, parents first; handlers that change styles get up to
// MaxPasses passes in the same frame.
class DocumentLayout {
public:
    static constexpr int MaxPasses = 4;

    // Lays out the tree under `root`, which fills `panel`, then sends the events.
    static void Run(VisualElement& root, Rect panel);
};

}  // namespace engine
