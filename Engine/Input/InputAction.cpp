/*
 * Turns the state of input devices into one value and a series of started, performed and canceled
 * notifications. At each poll Update samples the bindings, lets the most strongly actuated one
 * win, shapes its value to the action's kind and hands it to RunInteraction, which moves the phase
 * and calls listeners through Fire. The phase and the driving binding carry over from poll to
 * poll, so an interaction that spans several frames keeps the rules it began with. Refresh samples
 * in the same way but stops at the values, for changes made between polls.
 */
#include "Engine/Input/InputAction.h"

#include <algorithm>
#include <cctype>

#include "Engine/Core/Log.h"
#include "Engine/Input/InputActionAsset.h"
#include "Engine/Input/InputActionMap.h"
#include "Engine/Input/InputControlNames.h"
#include "Engine/Input/InputDevice.h"
#include "Engine/Input/InputInteraction.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/InteractionRegistry.h"
#include "Engine/Input/NameAndParameters.h"

namespace engine {

namespace {

// Subscription tokens carry their list in the low two bits: list token * 4 + tag. The first
// performed listener has list token 1 and gets 1 * 4 + 1 = 5; Unsubscribe reads 5 % 4 = 1 as
// performed and 5 / 4 = 1 as the list token.
constexpr int StartedTag = 0;
constexpr int PerformedTag = 1;
constexpr int CanceledTag = 2;
constexpr float DefaultHoldDuration = 0.4f;
// Frame times are sums of 1/60 s steps: without a tolerance a 0.05 s hold would need a fourth frame.
constexpr double HoldTolerance = 1e-5;

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold for bytes beyond ASCII.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The numbers are those of the composite's "mode" parameter, which EvaluateComposite compares by
// hand; keep the two in step.
enum class CompositeMode { DigitalNormalized = 0, Digital = 1, Analog = 2 };

}  // namespace

// The interaction a binding resolved to. Built-ins are handled in RunInteraction.
struct InputAction::Interaction {
    // The name stays empty for Default, and custom is set for Custom alone. Press and Hold read
    // pressPoint, Hold alone reads duration; a custom interaction gets neither.
    enum class Kind { Default, Press, Hold, Custom };
    Kind kind = Kind::Default;
    float pressPoint = DefaultPressPoint;
    float duration = DefaultHoldDuration;
    std::string name;
    std::unique_ptr<InputInteraction> custom;
};

// Expects the parts of a composite directly after their head, since the loops over parts stop at
// the first binding that is not one.
InputAction::InputAction(InputActionMap& map, std::string name, InputActionType type, InputValueKind valueKind,
                         std::string interactions, std::vector<InputBinding> bindings)
    : map_(map),
      name_(std::move(name)),
      type_(type),
      valueKind_(valueKind),
      interactions_(std::move(interactions)),
      bindings_(std::move(bindings)) {
    // Each binding learns its own position so that a sample can say which binding produced it. The
    // extra interaction slot serves calls with no binding, index -1. The list keeps its length
    // from here on, so slots and bindings stay aligned.
    for (size_t i = 0; i < bindings_.size(); ++i) bindings_[i].index = static_cast<int>(i);
    interactionsByBinding_.resize(bindings_.size() + 1);
}

// Defined here because destroying the cached interactions needs the complete Interaction type,
// which the header only declares.
InputAction::~InputAction() = default;

void InputAction::Enable() {
    // Enabling twice must not sample again: a button pressed since the first call would be taken
    // for one held from before and be muted.
    if (enabled_) return;
    enabled_ = true;
    // A button already held when the action comes on must be released first: otherwise the press
    // that chose a rebinding, or the one that closed a menu, would fire again.
    InputSystem* system = map_.Asset().System();
    if (type_ == InputActionType::Button && system) {
        awaitRelease_ = Evaluate(system->ActiveDevices()).actuation >= DefaultPressPoint;
    }
}

// Silent: an interaction in progress goes back to Waiting without a Canceled notification. May be
// called from a listener, in which case Fire drops what is left of the poll.
void InputAction::Disable() {
    if (!enabled_) return;
    enabled_ = false;
    ResetState();
}

void InputAction::ResetState() {
    actuation_ = 0;
    // The zero has the shape of the value kind, so a disabled Vector2 action still holds a vector.
    value_ = valueKind_ == InputValueKind::Vector2 ? InputValue::Vector({}) : InputValue::Scalar(0);
    controlPath_.clear();
    pressedThisFrame_ = releasedThisFrame_ = false;
    phase_ = InputActionPhase::Waiting;
    drivingBinding_ = -1;
    awaitRelease_ = false;
    // Resolved interactions stay cached; custom ones are told to drop their progress, or a
    // half-finished gesture would resume after the next Enable.
    for (auto& interaction : interactionsByBinding_) {
        if (interaction && interaction->custom) interaction->custom->Reset();
    }
}

std::optional<InputValue> InputAction::ReadValueBoxed() const {
    // A control that is connected but at rest still leaves a path behind, hence the separate test
    // for zero actuation.
    if (!enabled_ || controlPath_.empty() || value_.Actuation() == 0) return std::nullopt;
    return value_;
}

int InputAction::SubscribeStarted(Callback callback) { return started_.Add(std::move(callback)) * 4 + StartedTag; }
int InputAction::SubscribePerformed(Callback callback) { return performed_.Add(std::move(callback)) * 4 + PerformedTag; }
int InputAction::SubscribeCanceled(Callback callback) { return canceled_.Add(std::move(callback)) * 4 + CanceledTag; }

void InputAction::Unsubscribe(int token) {
    // Tag 3 belongs to no list and is ignored, as is a token whose listener is already gone.
    switch (token % 4) {
        case StartedTag: started_.Remove(token / 4); break;
        case PerformedTag: performed_.Remove(token / 4); break;
        case CanceledTag: canceled_.Remove(token / 4); break;
        default: break;
    }
}

bool InputAction::ApplyBindingOverride(int index, std::string path) {
    if (index < 0 || index >= static_cast<int>(bindings_.size())) return false;
    bindings_[index].overridePath = std::move(path);
    // Samples through the new path now, without notifying; listeners hear of the change at the
    // next Update.
    Refresh();
    return true;
}

bool InputAction::RemoveBindingOverride(int index) {
    if (index < 0 || index >= static_cast<int>(bindings_.size())) return false;
    bindings_[index].overridePath.reset();
    Refresh();
    return true;
}

void InputAction::RemoveAllBindingOverrides() {
    for (auto& b : bindings_) b.overridePath.reset();
    Refresh();
}

// With no mask set every binding passes; otherwise the binding must belong to the mask's group.
bool InputAction::PassesMask(const InputBinding& binding) const {
    const auto& mask = map_.Asset().BindingMask();
    return !mask || binding.HasGroup(*mask);
}

bool InputAction::IsBindingInMask(int index) const {
    if (index < 0 || index >= static_cast<int>(bindings_.size())) return false;
    // A composite head is judged by its parts, and its own groups are not looked at, which matches
    // how EvaluateComposite filters part by part.
    if (!bindings_[index].isComposite) return PassesMask(bindings_[index]);
    for (size_t j = index + 1; j < bindings_.size() && bindings_[j].isPartOfComposite; ++j) {
        if (PassesMask(bindings_[j])) return true;
    }
    return false;
}

std::optional<std::string> InputAction::BindingDisplayString(int index) const {
    if (index < 0 || index >= static_cast<int>(bindings_.size())) return std::nullopt;
    const InputBinding& binding = bindings_[index];
    std::string text;
    if (binding.isComposite) {
        for (size_t j = index + 1; j < bindings_.size() && bindings_[j].isPartOfComposite; ++j) {
            // Unbound parts leave no gap: with "down" unbound, W, A and D give "W/A/D".
            if (!bindings_[j].IsBound()) continue;
            if (!text.empty()) text += '/';
            text += InputControlNames::DisplayName(bindings_[j].EffectivePath());
        }
    } else if (binding.IsBound()) {
        text = InputControlNames::DisplayName(binding.EffectivePath());
    }
    // Returns before the prefix is added, so an unbound binding shows "" and not "Hold ".
    if (text.empty()) return text;
    // Parts take their head's interactions.
    int owner = index;
    while (owner > 0 && bindings_[owner].isPartOfComposite) --owner;
    // A binding's own list replaces the action's list; the two are not merged. InteractionFor
    // follows the same rule.
    const std::string& list = bindings_[owner].interactions.empty() ? interactions_ : bindings_[owner].interactions;
    for (const auto& item : NameAndParameters::ParseList(list)) {
        const std::string kind = Lower(item.name);
        if (kind == "press") return "Press " + text;
        if (kind == "hold") return "Hold " + text;
    }
    return text;
}

InputAction::Sample InputAction::EvaluatePlain(const InputBinding& binding,
                                               const std::vector<const InputDevice*>& devices) const {
    // The flag any means that some device could read the control, even at zero. It stays false
    // when the path is unbound or cannot be split, or when no active device matches.
    Sample best;
    std::string layout, control;
    if (!binding.IsBound() || !InputControlNames::Split(binding.EffectivePath(), layout, control)) return best;
    for (const InputDevice* device : devices) {
        if (!device->IsActive() || !device->MatchesLayout(layout)) continue;
        const auto value = device->Read(control);
        if (!value) continue;
        const float actuation = value->Actuation();
        // The comparison is strict, so on a tie the earlier device keeps the binding. The first
        // readable device is taken even at rest, which gives the sample a path and an index.
        if (!best.any || actuation > best.actuation) {
            best.any = true;
            best.actuation = actuation;
            best.value = *value;
            // Names the class of the device that was read, which may differ from the layout
            // written in the binding.
            best.controlPath = "<" + device->ClassName() + ">/" + control;
            best.bindingIndex = binding.index;
        }
    }
    return best;
}

InputAction::Sample InputAction::EvaluateComposite(int head, const std::vector<const InputDevice*>& devices) const {
    Sample out;
    const NameAndParameters composite = NameAndParameters::Parse(bindings_[head].name);
    if (Lower(composite.name) != "2dvector") {
        // Reached at each poll while the asset stays wrong, hence the rate limit.
        LogErrorRateLimited("InputAction.composite." + name_, "Input",
                            "action '" + name_ + "': unknown composite '" + composite.name + "'");
        return out;
    }
    // A missing mode, or one other than 1 or 2, means DigitalNormalized.
    const auto modeValue = composite.FloatParameter("mode").value_or(0);
    const CompositeMode mode = modeValue == 1 ? CompositeMode::Digital
                               : modeValue == 2 ? CompositeMode::Analog
                                                : CompositeMode::DigitalNormalized;
    // The slots start at 0 and take the maximum, so two parts of the same name act as alternatives
    // and a negative analog reading counts as nothing.
    float up = 0, down = 0, left = 0, right = 0;
    // Starts below zero so that a part at rest can still supply the control path.
    float strongest = -1;
    for (size_t j = head + 1; j < bindings_.size() && bindings_[j].isPartOfComposite; ++j) {
        const InputBinding& part = bindings_[j];
        if (!PassesMask(part)) continue;
        const Sample s = EvaluatePlain(part, devices);
        if (!s.any) continue;
        out.any = true;
        // A vector control used as a part counts by its magnitude, a scalar one by its signed
        // value.
        float v = s.value.isVector ? s.value.Actuation() : s.value.scalar;
        if (mode != CompositeMode::Analog) v = v >= DefaultPressPoint ? 1.0f : 0.0f;
        const std::string partName = Lower(part.NameWithoutParameters());
        float* slot = partName == "up" ? &up : partName == "down" ? &down : partName == "left" ? &left
                                                                       : partName == "right" ? &right : nullptr;
        if (!slot) continue;
        *slot = std::max(*slot, v);
        if (s.actuation > strongest) {
            strongest = s.actuation;
            out.controlPath = s.controlPath;
        }
    }
    // Opposite parts cancel: left and right both at 1 give x = 0.
    Vector2 vector{right - left, up - down};
    // Up and right held give (1, 1), length 1.41; dividing makes it about (0.71, 0.71), so
    // diagonals are no faster than straight moves. Digital mode keeps (1, 1). The threshold avoids
    // dividing by zero when nothing is held.
    if (mode == CompositeMode::DigitalNormalized && vector.Magnitude() > 1e-6f) vector = vector / vector.Magnitude();
    out.value = InputValue::Vector(vector);
    out.actuation = vector.Magnitude();
    // Reports the head and not the part, since the head's interactions govern the whole composite.
    out.bindingIndex = head;
    return out;
}

// Picks the strongest binding, the earlier one on a tie. With a key at rest and a stick at 0.3,
// the stick wins; once the key reads 1, the key does.
InputAction::Sample InputAction::Evaluate(const std::vector<const InputDevice*>& devices) const {
    Sample best;
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const InputBinding& binding = bindings_[i];
        if (binding.isPartOfComposite) continue;  // read through its head
        Sample s;
        if (binding.isComposite) {
            s = EvaluateComposite(static_cast<int>(i), devices);
        } else if (PassesMask(binding)) {
            s = EvaluatePlain(binding, devices);
        }
        if (s.any && (!best.any || s.actuation > best.actuation)) best = s;
    }
    return best;
}

InputValue InputAction::Shape(const Sample& sample) const {
    switch (valueKind_) {
        // A Button value is the strength of actuation, so a vector control yields its magnitude
        // here, while Float uses the value's own conversion.
        case InputValueKind::Button: return InputValue::Scalar(sample.any ? sample.actuation : 0);
        case InputValueKind::Float: return InputValue::Scalar(sample.any ? sample.value.AsFloat() : 0);
        case InputValueKind::Vector2: return InputValue::Vector(sample.any ? sample.value.AsVector2() : Vector2{});
    }
    return {};
}

void InputAction::Refresh() {
    InputSystem* system = map_.Asset().System();
    if (!enabled_ || !system) return;
    const Sample s = Evaluate(system->ActiveDevices());
    // While a held button waits for its release the zeros set by ResetState must stay, or reads
    // would show the press that Update is hiding.
    if (awaitRelease_) return;
    actuation_ = s.any ? s.actuation : 0;
    value_ = Shape(s);
    controlPath_ = s.controlPath;
}

void InputAction::Update(const std::vector<const InputDevice*>& devices, double time) {
    // Cleared before the enabled test so that the edges last one poll at most.
    pressedThisFrame_ = releasedThisFrame_ = false;
    if (!enabled_) return;
    Sample s = Evaluate(devices);
    if (awaitRelease_) {
        if (s.actuation >= DefaultPressPoint) {
            // A blank sample makes the held button look untouched to everything below. The poll
            // that finds it under the press point lifts the wait and already uses the real sample.
            s = Sample{};
        } else {
            awaitRelease_ = false;
        }
    }
    // Both are kept before being overwritten: the edges compare actuation, while the interaction
    // is told whether the shaped value changed.
    const float previous = actuation_;
    const InputValue previousValue = value_;
    actuation_ = s.any ? s.actuation : 0;
    value_ = Shape(s);
    controlPath_ = s.controlPath;
    // Edges use DefaultPressPoint even if the interaction has a press point of its own, so they
    // can fall in another frame than Started.
    pressedThisFrame_ = previous < DefaultPressPoint && actuation_ >= DefaultPressPoint;
    releasedThisFrame_ = previous >= DefaultPressPoint && actuation_ < DefaultPressPoint;
    // Chosen only while idle. If a second binding becomes the stronger one during a hold, the
    // value follows it but the hold goes on under the first binding's settings.
    if (phase_ == InputActionPhase::Waiting && s.any) drivingBinding_ = s.bindingIndex;
    RunInteraction(s, time, !(previousValue == value_));
}

InputAction::Interaction& InputAction::InteractionFor(int bindingIndex) {
    // A part resolves to its head. An index outside the list, such as -1, uses the last slot and
    // with it the action's own interactions.
    int owner = bindingIndex;
    while (owner > 0 && owner < static_cast<int>(bindings_.size()) && bindings_[owner].isPartOfComposite) --owner;
    const size_t slot = owner >= 0 && owner < static_cast<int>(bindings_.size()) ? owner : bindings_.size();
    auto& cached = interactionsByBinding_[slot];
    // Resolved once per slot, so an interaction registered after the first use is not picked up,
    // and an unknown name is logged once per slot.
    if (cached) return *cached;
    cached = std::make_unique<Interaction>();
    const std::string& list =
        slot < bindings_.size() && !bindings_[slot].interactions.empty() ? bindings_[slot].interactions : interactions_;
    // The first known item wins and the rest are ignored. Press and hold are tested before the
    // registry, so a registered interaction cannot replace them. If nothing is known, Default
    // remains.
    for (const auto& item : NameAndParameters::ParseList(list)) {
        const std::string kind = Lower(item.name);
        if (kind == "press" || kind == "hold") {
            cached->kind = kind == "press" ? Interaction::Kind::Press : Interaction::Kind::Hold;
            cached->name = item.name;
            cached->pressPoint = item.FloatParameter("pressPoint").value_or(DefaultPressPoint);
            cached->duration = item.FloatParameter("duration").value_or(DefaultHoldDuration);
            break;
        }
        if (auto custom = engine::Interactions().Create(item.name)) {
            cached->kind = Interaction::Kind::Custom;
            cached->name = item.name;
            cached->custom = std::move(custom);
            break;
        }
        LogError("Input", "action '" + name_ + "': unknown interaction '" + item.name + "', using the default");
    }
    return *cached;
}

void InputAction::Fire(InputActionPhase phase, double time) {
    if (!enabled_) return;  // a listener disabled the action: the rest of this poll stays silent
    // Set before the listeners run, so Phase() agrees with the notification they receive. After
    // Canceled the caller moves the phase on to Waiting.
    phase_ = phase;
    InputActionContext context;
    context.action = this;
    context.controlPath = controlPath_;
    context.value = value_;
    context.phase = phase;
    context.time = time;
    const Interaction& interaction = InteractionFor(drivingBinding_);
    context.interaction = interaction.name;
    switch (phase) {
        case InputActionPhase::Started: started_.Invoke(context); break;
        case InputActionPhase::Performed: performed_.Invoke(context); break;
        case InputActionPhase::Canceled: canceled_.Invoke(context); break;
        case InputActionPhase::Waiting: break;
    }
}

// Advances the phase by one poll. Each Fire may run a listener that disables the action, which
// resets the phase, so later steps test phase_ again or rely on Fire to stay silent.
void InputAction::RunInteraction(const Sample& sample, double time, bool valueChanged) {
    using Phase = InputActionPhase;
    const float a = actuation_;
    if (type_ == InputActionType::PassThrough) {
        // Every change is reported; there is no start or cancel.
        if (valueChanged) Fire(Phase::Performed, time);
        phase_ = a > 0 ? Phase::Performed : Phase::Waiting;
        return;
    }
    Interaction& interaction = InteractionFor(drivingBinding_);
    switch (interaction.kind) {
        case Interaction::Kind::Default:
            if (type_ == InputActionType::Button) {
                // Started and Performed come together, once per press; the phase then stays
                // Performed until the actuation drops below the press point.
                if (phase_ == Phase::Waiting && a >= DefaultPressPoint) {
                    Fire(Phase::Started, time);
                    Fire(Phase::Performed, time);
                } else if (phase_ != Phase::Waiting && a < DefaultPressPoint) {
                    Fire(Phase::Canceled, time);
                    phase_ = Phase::Waiting;
                }
            } else if (a > 0) {
                // Any actuation above zero starts a non-button action. A stick going 0, 0.3, 0.6,
                // 0 gives Started and Performed, then Performed, then Canceled.
                if (phase_ == Phase::Waiting) {
                    Fire(Phase::Started, time);
                    Fire(Phase::Performed, time);
                } else if (valueChanged) {
                    Fire(Phase::Performed, time);
                }
            } else if (phase_ != Phase::Waiting) {
                Fire(Phase::Canceled, time);
                phase_ = Phase::Waiting;
            }
            break;
        case Interaction::Kind::Press:
            // Like the default button but with its own threshold, and for Value actions as well,
            // which then report no changes while pressed.
            if (phase_ == Phase::Waiting && a >= interaction.pressPoint) {
                Fire(Phase::Started, time);
                Fire(Phase::Performed, time);
            } else if (phase_ != Phase::Waiting && a < interaction.pressPoint) {
                Fire(Phase::Canceled, time);
                phase_ = Phase::Waiting;
            }
            break;
        case Interaction::Kind::Hold:
            if (phase_ == Phase::Waiting && a >= interaction.pressPoint) {
                holdStart_ = time;
                Fire(Phase::Started, time);
            }
            // Not an else of the start above, so a hold of zero duration performs in the poll that
            // starts it. With 0.4 s and a start at 10.0, Performed comes at the first poll from
            // about 10.4 on, and once, because the phase leaves Started.
            if (phase_ == Phase::Started && a >= interaction.pressPoint && time - holdStart_ + HoldTolerance >= interaction.duration) {
                Fire(Phase::Performed, time);
            } else if (phase_ != Phase::Waiting && a < interaction.pressPoint) {
                // Letting go cancels both before and after the hold was completed; a listener
                // tells them apart by whether Performed came first.
                Fire(Phase::Canceled, time);
                phase_ = Phase::Waiting;
            }
            break;
        case Interaction::Kind::Custom: {
            // An idle interaction is not run for an unchanged value, but one in progress runs at
            // each poll so that it can measure time.
            if (!valueChanged && phase_ == Phase::Waiting) break;
            InputInteractionContext context(sample.any ? value_ : InputValue::Scalar(0), phase_, time, controlPath_);
            // Process only records requests; they are applied afterwards in order, against the
            // phase as each one finds it.
            interaction.custom->Process(context);
            for (const auto request : context.Requests()) {
                using Request = InputInteractionContext::Request;
                switch (request) {
                    case Request::Started:
                        if (phase_ == Phase::Waiting) Fire(Phase::Started, time);
                        break;
                    case Request::Performed:
                    case Request::PerformedAndStayPerformed:
                        // Supplies a missing Started, so listeners see a start before each
                        // performance that begins from Waiting.
                        if (phase_ == Phase::Waiting) Fire(Phase::Started, time);
                        Fire(Phase::Performed, time);
                        // A plain Performed ends the interaction without Canceled; the staying
                        // variant keeps the phase until a later request ends it.
                        if (request == Request::Performed) phase_ = Phase::Waiting;
                        break;
                    case Request::Canceled:
                        if (phase_ != Phase::Waiting) Fire(Phase::Canceled, time);
                        phase_ = Phase::Waiting;
                        break;
                    case Request::Waiting: phase_ = Phase::Waiting; break;
                }
            }
            break;
        }
    }
    // Released last, because Fire looks up the interaction's name through this index. The next
    // poll may then choose another binding.
    if (phase_ == Phase::Waiting) drivingBinding_ = -1;
}

}  // namespace engine
