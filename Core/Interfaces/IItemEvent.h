#pragma once

namespace Vorlun::Systems {

// Told by a world item after it has been picked up.
class IItemEvent {
public:
    virtual ~IItemEvent() = default;
    virtual void OnItemEvent() = 0;
};

}  // namespace Vorlun::Systems
