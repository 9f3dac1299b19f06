#pragma once

#include "Engine/Animation/AnimatorController.h"
#include "Engine/Animation/AnimatorStateInfo.h"
#include "Engine/Animation/StateMachineBehaviour.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Core/Variant.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Plays an AnimatorController in the animation stage. Per layer and frame: the states' times
// advance (firing their events, each once per pass, in time order), then the transitions are
// tested in order, any-state ones first, and at most one of them starts. A disabled animator (or
// one on an inactive object) is frozen, not reset.
class Animator : public Component {
public:
    struct ParameterWrite {
        int64_t frame = 0;
        std::string name;
        Variant value;  // bool, int or float; triggers are true (set) or false (reset)
    };

    Animator();
    ~Animator() override;

    std::shared_ptr<AnimatorController> controller;
    float speed = 1;
    // Without an IAnimatorMove on the object, the states' root motion moves the transform.
    bool applyRootMotion = true;

    // Root motion of the last evaluation (world space), and where it would put the object.
    Vector3 deltaPosition() const;
    Quaternion deltaRotation() const;
    Vector3 rootPosition() const;
    Quaternion rootRotation() const;

    // Replaces the controller; the state machine starts over at the next evaluation.
    void SetController(std::shared_ptr<AnimatorController> value);

    // Parameters. Unknown names and wrong kinds are logged warnings and change nothing.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // Stays set until a transition that tests it fires, or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // States
    int layerCount() const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the running transition; not valid when there is none.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // Evaluates one frame of `delta` scaled seconds; the animation stage calls it.
    void Evaluate(float delta);
    static void EvaluateAll(float delta);

    // Enters a state at once, as if a zero-length transition had fired: exit callbacks for the
    // state left, entry callbacks (with the state's length) for the new one. False (logged) for an
    // unknown state.
    bool ForceState(std::string_view stateName, int layer = 0);
    // Calls an event's method on the object's components, as a clip event would.
    void FireEvent(std::string_view function, const Variant& argument = {});
    // Parameter writes go here while set (test fake).
    void RecordParameterWrites(std::vector<ParameterWrite>* sink) { paramSink_ = sink; }

    static void Reflect(TypeBuilder<Animator>& type) {
        type.Field("controller", &Animator::controller);
        type.Field("speed", &Animator::speed);
        type.Field("applyRootMotion", &Animator::applyRootMotion);
    }

private:
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerState {
        int state = -1;
        float time = 0;  // seconds into the state, not wrapped
        bool fresh = false;  // entered and not yet advanced: events at 0 are due
        int next = -1;
        float nextTime = 0;
        bool nextFresh = false;
        float transitionElapsed = 0;
        float transitionDuration = 0;
    };

    bool Bind();
    int Param(std::string_view name, AnimatorController::ParameterType kind, const char* call) const;
    void Write(std::string_view name, Variant value);
    AnimatorStateInfo Info(int layer, int state, float time) const;
    void AdvanceState(int layer, int state, float& time, bool& fresh, float delta);
    bool Passes(const AnimatorController::Transition& tr, int layer, const LayerState& ls, float prevTime) const;
    void Consume(const AnimatorController::Transition& tr);
    void Begin(int layer, int to, float duration);
    void Enter(int layer, int state);
    void NotifyEnter(int layer, int state);
    // Enters the entry states of every layer but `skipLayer`.
    void Start(int skipLayer);
    void Exit(int layer, int state, float time);
    // Root motion of the base layer's state (blended through a transition), handed to the
    // object's IAnimatorMove components or applied to the transform.
    void ApplyRootMotion();
    void StateMotion(int state, Vector3& velocity, float& turn) const;

    std::shared_ptr<AnimatorController> bound_;
    std::vector<ParamValue> params_;
    std::vector<LayerState> layers_;
    // Per layer, per state: this animator's behaviour instances.
    std::vector<std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>>> behaviours_;
    bool started_ = false;
    uint64_t stateGeneration_ = 0;  // bumped on every state change, so callbacks that switch states are noticed
    mutable std::vector<std::string> warned_;  // problems already logged once
    std::vector<ParameterWrite>* paramSink_ = nullptr;
    Vector3 deltaPosition_;
    Quaternion deltaRotation_ = Quaternion::Identity();
};

}  // namespace engine
