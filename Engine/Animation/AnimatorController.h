#pragma once

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/AnimationEvent.h"
#include "Engine/Animation/StateMachineBehaviour.h"
#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Core/InlineAsset.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A state machine in data: parameters, layers (the first is the base layer), states and the
// transitions between them. Read-only once loaded; each Animator keeps its own run-time state.
// References by name are resolved when the asset loads; broken ones are logged and dropped.
class AnimatorController : public Asset {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        std::string name;
        std::string type = "Float";  // "Float", "Int", "Bool" or "Trigger"
        float defaultFloat = 0;
        int defaultInt = 0;
        bool defaultBool = false;
        ParameterType kind = ParameterType::Float;  // resolved

        static void Reflect(TypeBuilder<Parameter>& t) {
            t.Field("name", &Parameter::name);
            t.Field("type", &Parameter::type);
            t.Field("defaultFloat", &Parameter::defaultFloat);
            t.Field("defaultInt", &Parameter::defaultInt);
            t.Field("defaultBool", &Parameter::defaultBool);
        }
    };

    struct Condition {
        std::string parameter;
        std::string mode = "If";  // "If", "IfNot", "Greater", "Less", "Equals", "NotEqual"
        float threshold = 0;
        int parameterIndex = -1;  // resolved
        ConditionMode kind = ConditionMode::If;

        static void Reflect(TypeBuilder<Condition>& t) {
            t.Field("parameter", &Condition::parameter);
            t.Field("mode", &Condition::mode);
            t.Field("threshold", &Condition::threshold);
        }
    };

    struct Transition {
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;  // normalised time of the source state
        float duration = 0;  // seconds; 0 switches at once
        bool canTransitionToSelf = false;  // any-state transitions only
        int toIndex = -1;  // resolved

        static void Reflect(TypeBuilder<Transition>& t) {
            t.Field("to", &Transition::to);
            t.Field("conditions", &Transition::conditions);
            t.Field("hasExitTime", &Transition::hasExitTime);
            t.Field("exitTime", &Transition::exitTime).Range(0, 1e6);
            t.Field("duration", &Transition::duration).Range(0, 1e6);
            t.Field("canTransitionToSelf", &Transition::canTransitionToSelf);
        }
    };

    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float length = 0;  // seconds; the clip's length when there is a clip
        float speed = 1;
        bool loop = false;
        std::vector<InlineAsset<StateMachineBehaviour>> behaviours;
        std::vector<AnimationEvent> events;  // with the clip's, in time order after loading
        std::vector<Transition> transitions;

        static void Reflect(TypeBuilder<State>& t) {
            t.Field("name", &State::name);
            t.Field("clip", &State::clip);
            t.Field("length", &State::length).Range(0, 1e6);
            t.Field("speed", &State::speed);
            t.Field("loop", &State::loop);
            t.Field("behaviours", &State::behaviours);
            t.Field("events", &State::events);
            t.Field("transitions", &State::transitions);
        }
    };

    struct Layer {
        std::string name;
        std::string entryState;  // the first state when empty
        std::vector<State> states;
        std::vector<Transition> anyStateTransitions;
        int entryIndex = -1;  // resolved

        static void Reflect(TypeBuilder<Layer>& t) {
            t.Field("name", &Layer::name);
            t.Field("entryState", &Layer::entryState);
            t.Field("states", &Layer::states);
            t.Field("anyStateTransitions", &Layer::anyStateTransitions);
        }
    };

    std::vector<Parameter> parameters;
    std::vector<Layer> layers;

    // False when the data has no usable base layer; an animator with it then does nothing.
    bool valid() const { return valid_; }
    int FindParameter(std::string_view name) const;
    int FindState(int layer, std::string_view name) const;

    void OnLoaded() override;
    // Resolves names, for controllers built in code; false (logged) when the base layer is unusable.
    bool Resolve();

    static void Reflect(TypeBuilder<AnimatorController>& t) {
        t.Field("parameters", &AnimatorController::parameters);
        t.Field("layers", &AnimatorController::layers);
    }

private:
    bool ResolveTransition(Transition& tr, const Layer& layer, const std::string& where);
    void Error(const std::string& text) const;

    bool valid_ = false;
};

}  // namespace engine
