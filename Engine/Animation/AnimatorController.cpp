/*
 * Prepares a loaded controller for Animator by turning names given as text into enum values and
 * indexes. OnLoaded calls Resolve, which filters the parameters, then resolves each layer's
 * states, transitions and entry state, and sets valid_ once the base layer can be entered. Faulty
 * parameters and transitions are logged and dropped, so one mistake does not disable the rest of
 * the controller.
 */
#include "Engine/Animation/AnimatorController.h"

#include "Engine/Core/Log.h"

#include <algorithm>

namespace engine {

namespace {
bool ParseParameterType(std::string_view text, AnimatorController::ParameterType& out) {
    using T = AnimatorController::ParameterType;
    // The comma expression stores the value and then returns true. Text that matches nothing
    // exactly, case included, leaves out untouched.
    if (text == "Float") return out = T::Float, true;
    if (text == "Int") return out = T::Int, true;
    if (text == "Bool") return out = T::Bool, true;
    if (text == "Trigger") return out = T::Trigger, true;
    return false;
}

bool ParseConditionMode(std::string_view text, AnimatorController::ConditionMode& out) {
    using M = AnimatorController::ConditionMode;
    if (text == "If") return out = M::If, true;
    if (text == "IfNot") return out = M::IfNot, true;
    if (text == "Greater") return out = M::Greater, true;
    if (text == "Less") return out = M::Less, true;
    if (text == "Equals") return out = M::Equals, true;
    if (text == "NotEqual") return out = M::NotEqual, true;
    return false;
}
}  // namespace

void AnimatorController::Error(const std::string& text) const {
    LogError("Animator", "controller \"" + assetPath() + "\": " + text);
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
    // Checked here so that ForceState can pass on a caller's layer number as it is and treat -1 as
    // the one failure.
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns false when the transition has to go. One bad condition drops the whole transition,
// because with that condition merely left out it would fire too easily.
bool AnimatorController::ResolveTransition(Transition& tr, const Layer& layer, const std::string& where) {
    tr.toIndex = -1;
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == tr.to) tr.toIndex = static_cast<int>(i);
    if (tr.toIndex < 0) {
        Error(where + " leads to an unknown state \"" + tr.to + "\"; the transition is dropped");
        return false;
    }
    for (Condition& c : tr.conditions) {
        c.parameterIndex = FindParameter(c.parameter);
        if (c.parameterIndex < 0) {
            Error(where + " tests an unknown parameter \"" + c.parameter + "\"; the transition is dropped");
            return false;
        }
        if (!ParseConditionMode(c.mode, c.kind)) {
            Error(where + " has an unknown condition mode \"" + c.mode + "\"; the transition is dropped");
            return false;
        }
    }
    // Such a transition is kept: Passes finds nothing to test and returns true the first time it
    // is asked.
    if (!tr.hasExitTime && tr.conditions.empty())
        LogWarning("Animator", "controller \"" + assetPath() + "\": " + where +
                                   " has neither conditions nor an exit time, so it fires at once");
    return true;
}

bool AnimatorController::Resolve() {
    valid_ = false;
    // Parameters are filtered before any transition is resolved, since dropping one shifts those
    // after it. If the second of three has an unknown type, the third moves from index 2 to 1, and
    // conditions must store 1.
    std::vector<Parameter> kept;
    for (Parameter& p : parameters) {
        if (!ParseParameterType(p.type, p.kind)) {
            Error("parameter \"" + p.name + "\" has an unknown type \"" + p.type + "\"; it is dropped");
            continue;
        }
        kept.push_back(p);
    }
    parameters = std::move(kept);

    if (layers.empty()) {
        Error("there is no base layer");
        return false;
    }
    for (Layer& layer : layers) {
        for (State& s : layer.states) {
            if (s.clip) {
                s.length = s.clip->length;
                // The clip's events join the state's own, so this step counts on running once per
                // loaded controller.
                s.events.insert(s.events.end(), s.clip->events.begin(), s.clip->events.end());
            }
            // AdvanceState fires events in list order, so they must be sorted by time. The stable
            // sort keeps the state's own events ahead of the clip's at equal times.
            std::stable_sort(s.events.begin(), s.events.end(),
                             [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
            std::erase_if(s.behaviours, [](const InlineAsset<StateMachineBehaviour>& b) { return !b.value; });
            // Only transitions are removed and never states, so the state indexes stored here stay
            // valid.
            std::erase_if(s.transitions, [&](Transition& tr) {
                return !ResolveTransition(tr, layer, "transition " + layer.name + "." + s.name + " -> " + tr.to);
            });
        }
        std::erase_if(layer.anyStateTransitions, [&](Transition& tr) {
            return !ResolveTransition(tr, layer, "transition " + layer.name + ".AnyState -> " + tr.to);
        });
        layer.entryIndex = -1;
        if (layer.entryState.empty()) {
            // With no entry state named, the first state of the layer is used.
            if (!layer.states.empty()) layer.entryIndex = 0;
        } else {
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == layer.entryState) layer.entryIndex = static_cast<int>(i);
            if (layer.entryIndex < 0) Error("layer \"" + layer.name + "\" enters an unknown state \"" + layer.entryState + "\"");
        }
    }
    // Only the base layer is essential. Another layer without an entry state keeps -1, and
    // Evaluate passes over it.
    if (layers.front().entryIndex < 0) {
        Error("the base layer has no entry state");
        return false;
    }
    valid_ = true;
    return true;
}

void AnimatorController::OnLoaded() { Resolve(); }

}  // namespace engine
