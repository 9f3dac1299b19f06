#pragma once

namespace engine {

class Collider;

// Implemented by components that want trigger reports. A report goes to the components of both
// colliders' objects and of each collider's body owner; `other` is the opposite collider (its
// gameObject(), tag and layer are the other side's). One report per collider pair.
class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace engine
