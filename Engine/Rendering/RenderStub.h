#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace engine {

// Stands in for drawing. Once per frame, after the after-frame callbacks, every enabled camera on an
// active object "renders" (lowest depth first, then creation order), and the enabled post-render
// hooks on its object are called in component order. Each call is recorded for tests.
class RenderStub {
public:
    struct Call {
        int64_t frame = 0;
        std::string camera;     // the camera object's path
        std::string component;  // the hook's type name
    };
    // The most recent calls are kept, so a long run stays bounded.
    static constexpr size_t MaxRecordedCalls = 256;

    static void RenderFrame();
    static const std::deque<Call>& calls();
    static int64_t callCount();  // every call since the last reset
    static void Reset();
};

}  // namespace engine
