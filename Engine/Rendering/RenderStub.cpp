/*
 * Walks the cameras in ascending depth and, for each one, calls the post-render hooks on its
 * object before handing it to the post-process stack. Cameras and hooks are first copied into weak
 * references, because a hook may change the lists being walked, and both are checked again right
 * before use. What ran is kept in one static record, shared by the accessors and the reset.
 */
#include "Engine/Rendering/RenderStub.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/PostProcessStack.h"
#include "Engine/Rendering/PostRenderHook.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
struct Record {
    std::deque<RenderStub::Call> calls;
    int64_t count = 0;
};
Record& State() {
    static Record record;
    return record;
}
}  // namespace

void RenderStub::RenderFrame() {
    std::vector<Ref<Camera>> cameras;
    for (Camera* c : Camera::allCameras()) cameras.emplace_back(c);
    // The sort is stable, so equal depths keep their order: depths 1, 0, 1 render as second,
    // first, third.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Ref<Camera>& a, const Ref<Camera>& b) {
        return a.Get()->depth < b.Get()->depth;
    });
    for (const Ref<Camera>& ref : cameras) {
        // A hook may disable or destroy a camera that has not rendered yet.
        Camera* camera = ref.Get();
        if (!camera || !camera->isActiveAndEnabled() || camera->IsPendingDestroy()) continue;
        std::vector<Ref<Component>> hooks;
        for (const auto& c : camera->gameObject().components())
            if (dynamic_cast<PostRenderHook*>(c.get())) hooks.emplace_back(c.get());
        for (const Ref<Component>& h : hooks) {
            Component* c = h.Get();
            if (!c || !c->isActiveAndEnabled() || c->IsPendingDestroy()) continue;
            Record& r = State();
            // Recorded before the hook runs, so a hook that destroys its own component still
            // leaves an entry.
            r.calls.push_back({Time::frameCount(), camera->gameObject().Path(), c->TypeName()});
            // Entry 257 pushes out the oldest, while the count keeps rising and can exceed the
            // list's size.
            if (r.calls.size() > MaxRecordedCalls) r.calls.pop_front();
            ++r.count;
            Runtime::Get().SafeCall(*c, "OnPostRender", [&] { dynamic_cast<PostRenderHook*>(c)->OnPostRender(*camera); });
        }
        // A hook may have switched the camera off.
        if (Camera* still = ref.Get(); still && still->isActiveAndEnabled()) PostProcessStack::RenderCamera(*still);
    }
}

const std::deque<RenderStub::Call>& RenderStub::calls() { return State().calls; }
int64_t RenderStub::callCount() { return State().count; }

void RenderStub::Reset() { State() = {}; }

}  // namespace engine
