#pragma once

namespace engine {

class Camera;

// A component on a camera's object that wants a call once that camera has rendered its frame (a
// full-screen pass, for instance). Headless, RenderStub makes the call and records it.
class PostRenderHook {
public:
    virtual ~PostRenderHook() = default;
    virtual void OnPostRender(Camera& camera) = 0;
};

}  // namespace engine
