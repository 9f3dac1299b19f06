/*
 * Turns navigation input into Move, Submit and Cancel calls on the EventSystem of the same object.
 * OnFrame polls the source, and Process compares the direction with the held one: a new direction
 * moves at once, a held one repeats on an unscaled timer.
 */
#include "Engine/UI/UIInputModule.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/EventSystem.h"

#include <cmath>

namespace engine {

MoveDirection UIInputModule::DirectionOf(Vector2 move, float deadZone) {
    if (move.SqrMagnitude() < deadZone * deadZone) return MoveDirection::None;
    // The longer axis wins and a tie goes to the vertical one: (0.7, 0.7) is Up.
    if (std::fabs(move.x) > std::fabs(move.y)) return move.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return move.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

void UIInputModule::Process(const NavigationInput& input, float unscaledDelta) {
    EventSystem* es = gameObject().GetComponent<EventSystem>();
    if (!es || !es->isActiveAndEnabled()) return;
    MoveDirection dir = DirectionOf(input.move, moveDeadZone);
    if (dir == MoveDirection::None) {
        held_ = dir;
    } else if (dir != held_) {
        held_ = dir;
        untilRepeat_ = repeatDelay;
        es->Move(dir, input.move);
    } else {
        untilRepeat_ -= unscaledDelta;
        if (untilRepeat_ <= 0) {
            // Added, not assigned, so the overshoot carries over: at -0.02 with a rate of 0.1 the
            // next repeat is due in 0.08.
            untilRepeat_ += repeatRate > 0 ? repeatRate : repeatDelay;
            es->Move(dir, input.move);
        }
    }
    if (input.submitPressed) es->Submit();
    if (input.cancelPressed) es->Cancel();
}

void UIInputModule::OnFrame() {
    if (source_) Process(source_(), Time::unscaledDeltaTime());
}

void UIInputModule::Reflect(TypeBuilder<UIInputModule>& type) {
    type.Field("moveDeadZone", &UIInputModule::moveDeadZone).Range(0, 1);
    type.Field("repeatDelay", &UIInputModule::repeatDelay).Range(0, 10);
    type.Field("repeatRate", &UIInputModule::repeatRate).Range(0.001, 10);
}

}  // namespace engine
