#pragma once

namespace Vorlun::Systems {

// A prop's component that wants to hear the drag component grab and release the prop. Only the
// prop's first implementer is called directly; every component also gets the messages of the same
// names, so an implementer that registers them hears each event twice and must tell them apart.
class IDragRigidbody {
public:
    virtual ~IDragRigidbody() = default;
    virtual void OnRigidbodyDrag() = 0;
    virtual void OnRigidbodyRelease() = 0;
};

}  // namespace Vorlun::Systems
