#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"
#include "Engine/UI/PointerEventData.h"

#include <functional>

namespace engine {

// Turns navigation input into move, submit and cancel events on the event system's selected
// object. It sits beside the EventSystem; the input facade feeds it through SetSource.
class UIInputModule : public Component {
public:
    // One frame of the "Navigate", "Submit" and "Cancel" inputs.
    struct NavigationInput {
        Vector2 move;
        bool submitPressed = false;  // went down this frame
        bool cancelPressed = false;
    };
    using Source = std::function<NavigationInput()>;

    // Stick or key input below this length is no move.
    float moveDeadZone = 0.6f;
    // Unscaled seconds before a held direction repeats, and between repeats.
    float repeatDelay = 0.5f;
    float repeatRate = 0.1f;

    void SetSource(Source source) { source_ = std::move(source); }
    // Processes one frame of input (also what OnFrame does with the source).
    void Process(const NavigationInput& input, float unscaledDelta);

    static MoveDirection DirectionOf(Vector2 move, float deadZone);

    void OnFrame() override;
    void OnDisable() override { held_ = MoveDirection::None; }

    static void Reflect(TypeBuilder<UIInputModule>& type);

private:
    Source source_;
    MoveDirection held_ = MoveDirection::None;
    float untilRepeat_ = 0;
};

}  // namespace engine
