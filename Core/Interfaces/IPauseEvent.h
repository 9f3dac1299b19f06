#pragma once

namespace Vorlun::Systems {

// Scene components that follow the pause (told only when the manager's pauseTime is on).
class IPauseEvent {
public:
    virtual ~IPauseEvent() = default;
    virtual void OnPauseEvent(bool isPaused) = 0;
};

}  // namespace Vorlun::Systems
