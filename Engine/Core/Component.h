#pragma once

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class TypeInfo;

// Base of all behaviour. Override only the callbacks you use: the runtime keeps per-stage lists and
// drops a component from a stage the first time the base (no-op) version runs, so idle components
// cost nothing. For that reason an override of OnFixedStep/OnFrame/OnAfterFrame must not call the
// base version.
class Component : public HandleTarget {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    const std::string& name() const { return owner_->name(); }
    bool CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an active object.
    bool isActiveAndEnabled() const;

    // The registered short type name, or empty for unregistered types.
    std::string TypeName() const;
    const TypeInfo* Type() const;

    // Lifecycle callbacks, in the runtime's frame order.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedStep();
    virtual void OnFrame();
    virtual void OnAfterFrame();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnQuit() {}
    // After every object of a freshly loaded scene has started, before its first fixed step.
    virtual void OnSceneStarted() {}
    // When a scene was loaded while this component's object is kept across loads.
    virtual void OnSceneLoaded() {}
    virtual void OnParentChanged() {}

    // Routines: C++20 coroutines owned by this component. The body runs synchronously up to its
    // first wait. They end when the component is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Delayed calls of registered methods by name, in scaled seconds.
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

    bool IsPendingDestroy() const { return pendingDestroy_ || owner_->IsPendingDestroy(); }

    // The runtime's per-frame stages, indices of stageSlot_.
    enum DispatchStage : unsigned { StageFixed = 0, StageFrame = 1, StageAfter = 2, StageCount = 3 };
    static constexpr uint32_t NoStageSlot = UINT32_MAX;

private:
    friend class GameObject;
    friend class Runtime;
    friend class SceneBuild;

    GameObject* owner_ = nullptr;
    // Index of this component's entry in each stage list, or NoStageSlot. The runtime rewrites it
    // when entries move, and writes the entry's flags through it when this component changes state.
    uint32_t stageSlot_[StageCount] = {NoStageSlot, NoStageSlot, NoStageSlot};
    // One byte of flags: a small base keeps the components a frame walks close together.
    bool enabled_ : 1 = true;
    bool created_ : 1 = false;     // OnCreate ran
    bool enableSent_ : 1 = false;  // OnEnable ran without a matching OnDisable
    bool started_ : 1 = false;
    bool pendingDestroy_ : 1 = false;
    bool buried_ : 1 = false;       // destroyed; pointer still valid until the end-of-frame sweep
    bool startQueued_ : 1 = false;
};

}  // namespace engine
