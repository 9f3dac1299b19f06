#pragma once

namespace engine {

// A component that takes its object's root motion itself: the animator calls it after each
// evaluation instead of moving the transform (the deltas are on the Animator).
class IAnimatorMove {
public:
    virtual ~IAnimatorMove() = default;
    virtual void OnAnimatorMove() = 0;
};

}  // namespace engine
