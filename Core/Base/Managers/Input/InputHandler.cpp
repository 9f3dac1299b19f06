/*
 * Gives the game one place to read input actions and lets the player rebind them. Start-up builds
 * a binding record for each action of the asset, picks a device, reads the overrides file when
 * there is one, then masks and enables the asset; isReaded tells waiting code that this is over. A
 * rebind moves in stages: a listening operation reports a control path, OnRebindApply looks for a
 * clash, PrepareRebind stages the change in preparedRebinds, and ApplyChanges carries it into the
 * asset and the records and writes the file. Asset and records must change together, because
 * gameplay reads the asset while duplicate checks and the saved file read the records.
 */
#include "Core/Base/Managers/Input/InputHandler.h"

#include "Core/Base/Managers/Input/CrossPlatformSprites.h"
#include "Core/Base/Managers/Input/InputHandlerUtility.h"
#include "Core/Base/Managers/MainScripts/SerializationHelper.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/Dispatch.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Observations.h"
#include "Engine/Input/InputActionAsset.h"
#include "Engine/Input/InputControlNames.h"
#include "Engine/Input/InputDevice.h"
#include "Engine/Storage/AsyncFiles.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/NumberText.h"
#include "Engine/Storage/Preferences.h"
#include "Engine/Storage/Xml.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace Kestrane::Input {

namespace {
constexpr const char* Tag = "Input";

// UserInputs.xml lists each binding of the default map once: a few kilobytes for the bundled
// asset. A file far beyond that is not a bindings file and is not read.
constexpr std::uint64_t MaxOverridesFileBytes = 256 * 1024;
// An error line names this many bad entries, then counts the rest.
constexpr size_t NamedProblems = 3;

// A value from the file as it appears in a log line: quoted, and cut short when long.
std::string Quoted(std::string_view value) {
    // Exactly 40 bytes still appear whole. A 100-byte value shows at most its first 40 bytes, then
    // "...' (100 bytes)", so text from a damaged file cannot flood the log.
    constexpr size_t Longest = 40;
    if (value.size() <= Longest) return "'" + std::string(value) + "'";
    return "'" + std::string(engine::Utf8Prefix(value, Longest)) + "...' (" + std::to_string(value.size()) + " bytes)";
}

// Strips spaces and tabs only; line breaks stay. A string of nothing but blanks ends as an empty
// one, because both loops test for empty first.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// Compares against plain ASCII, so the result does not depend on the locale and a negative char,
// as in UTF-8 text, is simply not a capital.
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// "aB" -> "a B": a space before a capital that follows a character that is neither a capital nor a blank.
std::string SpaceBeforeCapitals(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        // For "leftStick" the pair "tS" matches at index 3: "t S" is written and i jumps to 5,
        // giving "left Stick". The capital is consumed with its predecessor, so a capital at the
        // very start gets no space before it.
        if (i + 1 < s.size() && !IsUpper(s[i]) && s[i] != ' ' && IsUpper(s[i + 1])) {
            out += s[i];
            out += ' ';
            out += s[i + 1];
            i += 2;
        } else {
            out += s[i++];
        }
    }
    return out;
}

// "XMLFile" -> "XML File": a run of capitals is split before its last capital when a character
// follows that is neither a capital nor '$'.
std::string SplitCapitalRuns(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (!IsUpper(s[i])) {
            out += s[i++];
            continue;
        }
        // j stops one past the run of capitals. In "XMLFile" the run is X, M, L, F, so i is 0 and
        // j is 4.
        size_t j = i;
        while (j < s.size() && IsUpper(s[j])) ++j;
        // The last capital of the run belongs to the next word: "XML" goes out, then a space, then
        // "Fi", and i becomes 5. A single capital, or a run that ends the string, is copied
        // unchanged. The test j < s.size() also guards the read of s[j].
        if (j - i >= 2 && j < s.size() && s[j] != '$') {
            out.append(s, i, j - 1 - i);
            out += ' ';
            out += s[j - 1];
            out += s[j];
            i = j + 1;
        } else {
            out.append(s, i, j - i);
            i = j;
        }
    }
    return out;
}

// Folds engine device classes into the kinds the game tells apart. Keyboard and mouse share one
// kind, and whatever fits no kind becomes None, which callers must expect.
InputHandler::Device KindOf(const engine::InputDevice& device) {
    using Device = InputHandler::Device;
    switch (device.Class()) {
        case engine::InputDeviceClass::DualShockGamepad: return Device::DualshockGamepad;
        case engine::InputDeviceClass::XInputController:
            // XInput also covers devices that are not ordinary pads; only the Gamepad subtype
            // counts as one here.
            return device.SubType() == engine::XInputSubType::Gamepad ? Device::XboxGamepad : Device::None;
        case engine::InputDeviceClass::Keyboard:
        case engine::InputDeviceClass::Mouse: return Device::MouseKeyboard;
        default: return Device::None;
    }
}
}  // namespace

InputHandler::InputHandler() = default;

InputHandler::~InputHandler() {
    // The operation points into our asset: stop it before the asset goes.
    if (rebindOperation) rebindOperation->Dispose();
    rebindOperation.reset();
}

void InputHandler::Reflect(engine::TypeBuilder<InputHandler>& type) {
    type.Priority(-1000);  // read before every gameplay component in a stage
    type.Field("inputActionAsset", &InputHandler::inputActionAsset);
    type.Field("inputSprites", &InputHandler::inputSprites);
    type.Field("defaultMapString", &InputHandler::defaultMapString);
    type.Field("defaultMapID", &InputHandler::defaultMapID);
    type.Field("debugMode", &InputHandler::debugMode);
    type.Field("applyManually", &InputHandler::applyManually);
    type.Field("maskInputManually", &InputHandler::maskInputManually);
}

// These members are static and outlast the component. Without this, old subscribers, held-button
// entries and a pending duplicate question would carry over to the next start.
void InputHandler::ResetStatics() {
    OnInputsInitialized.Clear();
    OnInputsUpdated.Clear();
    OnDeviceMasked.Clear();
    OnDeviceStatusChanged.Clear();
    OnDevicesUpdated.Clear();
    OnPrepareRebind.Clear();
    OnActionDuplicate.Clear();
    OnRebindCancelled.Clear();
    buttonInstances.clear();
    duplicateContexts = {};
    Reference = nullptr;
}

void InputHandler::DebugLog(const std::string& text) const {
    if (debugMode) engine::Log(Tag, text);
}

// ---- Start-up -----------------------------------------------------------------------------------

void InputHandler::OnCreate() {
    if (inputActionAsset.empty()) {
        engine::LogError(Tag, "No inputActionAsset set on " + gameObject().Path() + "; the facade has no actions.");
    } else if (auto file = engine::Assets::Resolve(inputActionAsset)) {
        asset_ = engine::InputActionAsset::LoadFile(*file);
        if (asset_) engine::Input().Register(*asset_);
    } else {
        engine::LogError(Tag, "The action asset path \"" + inputActionAsset + "\" is not valid.");
    }
    // Runs even when no asset was loaded, in which case it leaves an empty list. It must come
    // before the overrides are read, because they are matched against these records.
    BuildRecords();

    // The device choice runs on a worker; everything after it continues on the main thread.
    engine::Ref<InputHandler> self(this);
    auto choose = [] { return Device::XboxGamepad; };
    auto chosen = [self](Device device) {
        if (InputHandler* h = self.Get()) h->ContinueStartup(device);
    };
    engine::RunOnWorkerThen(choose, chosen);
}

// Rebuilds the list from scratch, one scheme for each map in the asset's own order. Pointers
// handed out earlier by BindingOf or CompositeOfRef point into this list and do not survive a
// rebuild.
void InputHandler::BuildRecords() {
    actionSchemes.list.clear();
    if (!asset_) return;
    for (const auto& map : asset_->Maps()) {
        std::vector<ActionBinding> records;
        for (const auto& action : map->Actions()) records.emplace_back(*action);
        actionSchemes.list.emplace_back(map->Name(), std::move(records));
    }
}

// Second half of start-up. Whichever way it goes, it ends with isReaded set and FinishStartup
// called once, either at the end of this method or in the callback of the file read.
void InputHandler::ContinueStartup(Device device) {
    activeDevice = device;
    OnDevicesUpdated.Invoke(connectedDevices);
    if (debugMode) engine::Log("", std::string("Controller: ") + InputHandlerUtility::DeviceName(activeDevice));

    // An unknown folder is logged, while a missing file is passed over in silence: a player who
    // has never saved a rebind simply has none.
    std::optional<std::string> path = InputPath();
    if (!path) {
        engine::LogError(Tag, std::string("The folder of ") + INPUT_FILENAME +
                                  " is unknown (no serialization settings in the scene); starting with the default bindings.");
    } else if (engine::Files::Exists(*path)) {
        engine::Ref<InputHandler> self(this);
        // The flag is set whether or not the read succeeded. A damaged file thus means default
        // bindings, and not a WaitUntilReady that never resumes.
        ReadInputOverrides(*path, [self](bool ok) {
            InputHandler* h = self.Get();
            if (!h) return;
            h->isReaded = true;
            if (ok) h->DebugLog("Inputs readed successfully.");
            h->FinishStartup();
        });
        return;
    }
    isReaded = true;
    FinishStartup();
}

void InputHandler::FinishStartup() {
    if (asset_) {
        // The mask goes on before Enable, so the actions never run with the bindings of other
        // devices for a moment. With maskInputManually the choice is left to a later
        // MaskInputByDevice call.
        if (!maskInputManually) {
            std::string group = InputHandlerUtility::DeviceToGroup(activeDevice);
            // A device without a group leaves the asset unmasked, since masking by an empty name
            // would select no meaningful group.
            if (!group.empty()) asset_->SetBindingMask(group);
        }
        asset_->Enable();
    }
    DebugLog("Inputs initialized.");
}

// Listeners are told from a routine because start-up may still be waiting for the worker or the
// file when OnStart runs.
void InputHandler::OnStart() { StartRoutine(WaitUntilReady()); }

engine::Routine InputHandler::WaitUntilReady() {
    // As a local of the coroutine this lives in its frame, so it is still there each time the wait
    // is resumed.
    auto ready = [this] { return isReaded; };
    co_await engine::WaitUntil(ready);
    OnInputsInitialized.Invoke();
    // When defaultMapID matches no scheme, listeners still get the event, with an empty list.
    // Being static, that list outlives the call and can be passed by reference.
    static const std::vector<ActionBinding> none;
    ActionScheme* scheme = actionSchemes.At(defaultMapID);
    OnInputsUpdated.Invoke(activeDevice, scheme ? scheme->ActionBindings : none);
}

void InputHandler::OnEnable() {
    // The listener holds a Ref and not a bare this, and each callback asks it again whether the
    // component still exists.
    engine::Ref<InputHandler> self(this);
    deviceListener_ = engine::Input().AddDeviceChangeListener(
        [self](const engine::InputDevice& device, engine::InputDeviceChange change) {
            if (InputHandler* h = self.Get()) h->OnDeviceChange(device, change);
        });
}

void InputHandler::OnDisable() {
    if (deviceListener_) engine::Input().RemoveDeviceChangeListener(deviceListener_);
    // Zero marks "no listener", so a second OnDisable does not try to remove the same one again.
    deviceListener_ = 0;
    // Cancelling goes through the OnCancel handler set in PerformInteractiveRebind, which enables
    // the asset again. Without it, a component disabled in mid-rebind would leave the asset
    // switched off.
    if (rebindOperation) rebindOperation->Cancel();
}

void InputHandler::OnDestroy() {
    if (rebindOperation) rebindOperation->Cancel();
}

void InputHandler::OnDeviceChange(const engine::InputDevice& device, engine::InputDeviceChange change) {
    const Device kind = KindOf(device);
    // The list holds a kind once, not each device. Adding a keyboard and then a mouse leaves a
    // single MouseKeyboard entry, because the second lookup already finds it.
    auto it = std::find(connectedDevices.begin(), connectedDevices.end(), kind);
    switch (change) {
        case engine::InputDeviceChange::Removed:
        case engine::InputDeviceChange::Disconnected:
        case engine::InputDeviceChange::Disabled:
            if (it != connectedDevices.end()) connectedDevices.erase(it);
            break;
        case engine::InputDeviceChange::Added:
        case engine::InputDeviceChange::Reconnected:
            if (it == connectedDevices.end()) connectedDevices.push_back(kind);
            break;
        default: break;
    }
    activeDevice = Device::XboxGamepad;
    // The list is up to date before either event goes out, and the general event comes before the
    // one naming the single change.
    OnDevicesUpdated.Invoke(connectedDevices);
    OnDeviceStatusChanged.Invoke(kind, change);
}

// ---- State --------------------------------------------------------------------------------------

bool InputHandler::InputIsInitialized() {
    InputHandler* f = Instance();
    // True once the overrides step is over, also when the file was absent or could not be read. It
    // does not promise that any override was applied.
    return f && f->isReaded;
}

// No value means there is no facade; an empty string means there is one whose default map is not
// set. ResolveMap treats both as "no map".
std::optional<std::string> InputHandler::DefaultMap() {
    if (!HasReference()) return std::nullopt;
    return Reference->defaultMapString;
}

int InputHandler::DefaultMapID() { return HasReference() ? Reference->defaultMapID : 0; }

InputHandler::Device InputHandler::CurrentDevice() {
    InputHandler* f = Instance();
    if (!f) return Device::None;
    // This getter also writes: an unset device is replaced by the Xbox pad and stays so. With a
    // facade present the result is therefore never None.
    if (f->activeDevice == Device::None) f->activeDevice = Device::XboxGamepad;
    return f->activeDevice;
}

// Asks for the settings on each call and keeps nothing, so a path obtained later follows settings
// that appeared or changed in between.
std::optional<std::string> InputHandler::SerializationFolder() const {
    std::shared_ptr<Helpers::SerializationSettings> settings = Helpers::SerializationHelper::Settings();
    if (!settings) return std::nullopt;
    return settings->GetSerializationPath();
}

std::optional<std::string> InputHandler::InputPath() const {
    std::optional<std::string> folder = SerializationFolder();
    if (!folder) return std::nullopt;
    std::string path = *folder;
    // "Saves" and "Saves/" both lead to the same file. An empty folder gets no slash, which would
    // turn the name into a path from the root.
    if (!path.empty() && path.back() != '/') path += '/';
    return path + INPUT_FILENAME;
}

// Turns the map argument of the static calls into a real map name and the facade to ask. The word
// "Default" stands for defaultMapString; other names pass through unchecked. When a value is
// returned, facade is not null. When none is returned, facade may still be set, so callers must
// test the result and not the pointer.
std::optional<std::string> InputHandler::ResolveMap(std::string_view actionMap, InputHandler*& facade) {
    facade = nullptr;
    if (actionMap == "Default") {
        if (!HasReference()) return std::nullopt;
        facade = Reference.Get();
        if (facade->defaultMapString.empty()) return std::nullopt;
        return facade->defaultMapString;
    }
    facade = Instance();
    if (!facade) return std::nullopt;
    return std::string(actionMap);
}

// Reads may come here every frame, so the error is rate-limited. The map name is part of the key,
// and one missing map does not silence the message about another.
ActionScheme* InputHandler::SchemeOrLog(std::string_view map) {
    if (ActionScheme* s = actionSchemes.Find(map)) return s;
    engine::LogErrorRateLimited(std::string("scheme:") + std::string(map), Tag,
                                "Cannot find action scheme '" + std::string(map) + "' in 'ActionSchemeList'");
    return nullptr;
}

// Logs one message at most: a missing scheme is reported by SchemeOrLog and a missing action here,
// so the log shows which of the two names is wrong.
ActionBinding* InputHandler::RecordOrLog(std::string_view map, std::string_view action) {
    ActionScheme* scheme = SchemeOrLog(map);
    if (!scheme) return nullptr;
    if (ActionBinding* b = scheme->Find(action)) return b;
    engine::LogErrorRateLimited(std::string("action:") + std::string(action), Tag,
                                "Cannot find action '" + std::string(action) + "' in Action Scheme!");
    return nullptr;
}

// Finds the action of the default map in this object's own asset. The methods that apply or remove
// overrides go through it, so they cannot touch an action of the same name in another map.
engine::InputAction* InputHandler::DefaultMapAction(std::string_view name) const {
    return asset_ ? asset_->FindAction(defaultMapString, name) : nullptr;
}

// ---- Reads --------------------------------------------------------------------------------------

engine::InputAction* InputHandler::GetInputAction(std::string_view actionName, std::string_view actionMap) {
    InputHandler* f = nullptr;
    std::optional<std::string> map = ResolveMap(actionMap, f);
    // The test of map comes first because f may be null when there is no map.
    if (!map || !f->asset_) return nullptr;
    engine::InputAction* action = nullptr;
    // Reached only when the caller passed an empty map name, since an empty default map gives no
    // value in ResolveMap. The action is then looked up in the asset without naming a map.
    if (map->empty()) {
        action = f->asset_->FindAction(actionName);
    } else if (!f->asset_->FindMap(*map)) {
        // A missing map gets its own message and returns here, so it is not reported a second time
        // as a missing action.
        engine::LogErrorRateLimited("map:" + *map, Tag, "Cannot find action map '" + *map + "' in the action asset.");
        return nullptr;
    } else {
        action = f->asset_->FindAction(*map, actionName);
    }
    if (!action)
        engine::LogErrorRateLimited(std::string("getaction:") + std::string(actionName), Tag,
                                    "Cannot find action '" + std::string(actionName) + "' in map '" + *map + "'.");
    return action;
}

// Polls the present state, so it is true on every call while the button is held. Unknown actions
// and actions of another type count as not pressed.
bool InputHandler::ReadButton(std::string_view actionName, std::string_view actionMap) {
    engine::InputAction* action = GetInputAction(actionName, actionMap);
    if (!action) return false;
    if (action->Type() != engine::InputActionType::Button) {
        engine::LogErrorRateLimited(std::string("button:") + std::string(actionName), Tag,
                                    "The Input Action must be a button type! (" + std::string(actionName) + ")");
        return false;
    }
    std::optional<engine::InputValue> value = action->ReadValueBoxed();
    // Any actuation other than zero counts, with no threshold of its own: an analog trigger pulled
    // to 0.1 already reads as pressed.
    return value && value->Actuation() != 0;
}

bool InputHandler::ReadButtonOnce(const engine::HandleTarget& caller, std::string_view actionName,
                                  std::string_view actionMap) {
    // Entries of callers that are gone are dropped on each call, whoever makes it, so the shared
    // list does not grow with destroyed objects.
    std::erase_if(buttonInstances, [](const ButtonInstance& b) { return !b.caller.IsValid(); });
    const std::uint64_t id = caller.Id();
    // An entry belongs to one caller and one action name, so two callers polling the same button
    // each get their own single true.
    auto mine = [&](const ButtonInstance& b) { return b.callerId == id && b.action == actionName; };
    if (!ReadButton(actionName, actionMap)) {
        // Only a call made while the button is up removes the entry. Polled as up, down, down, up,
        // down, the results are false, true, false, false, true; a caller that does not poll
        // during the release misses the second press.
        std::erase_if(buttonInstances, mine);
        return false;
    }
    if (std::any_of(buttonInstances.begin(), buttonInstances.end(), mine)) return false;
    buttonInstances.push_back({id, engine::Ref<engine::HandleTarget>(&caller), std::string(actionName)});
    return true;
}

std::optional<engine::InputValue> InputHandler::ReadInputValue(std::string_view actionName, std::string_view actionMap) {
    engine::InputAction* action = GetInputAction(actionName, actionMap);
    if (!action) return std::nullopt;
    return action->ReadValueBoxed();
}

// Looks in the records and not in the asset. A missing map is logged, but a missing action is an
// ordinary answer here and is not.
bool InputHandler::IsActionExist(std::string_view action, std::string_view actionMap) {
    InputHandler* f = nullptr;
    std::optional<std::string> map = ResolveMap(actionMap, f);
    if (!map) return false;
    ActionScheme* scheme = f->SchemeOrLog(*map);
    return scheme && scheme->Find(action);
}

// Compares the default paths of the two bindings, so overrides made by the player do not change
// the answer. If either action has no binding in the group, the result is false.
bool InputHandler::IsCompositesSame(std::string_view firstAction, std::string_view secondAction,
                                    std::string_view group, std::string_view actionMap) {
    std::optional<ActionBinding::CompositePart> a, b;
    if (group == "Default") {
        a = CompositeOf(firstAction, actionMap);
        b = CompositeOf(secondAction, actionMap);
    } else {
        // The index -1 accepts any binding of the group, so the first match of each action is
        // compared.
        a = CompositeOfGroup(firstAction, group, -1, actionMap);
        b = CompositeOfGroup(secondAction, group, -1, actionMap);
    }
    return a && b && a->bindingPath == b->bindingPath;
}

bool InputHandler::AnyInputPressed() {
    const Device device = CurrentDevice();
    // CurrentDevice gives None only when there is no facade, so this is the case of a scene
    // without input.
    if (device == Device::None) return false;
    if (device == Device::MouseKeyboard) {
        if (const engine::InputDevice* mouse = engine::Input().CurrentMouse())
            if (mouse->IsHeld("leftButton") || mouse->IsHeld("middleButton") || mouse->IsHeld("rightButton")) return true;
        const engine::InputDevice* keyboard = engine::Input().CurrentKeyboard();
        return keyboard && keyboard->AnyButtonHeld();
    }
    const engine::InputDevice* gamepad = engine::Input().CurrentGamepad();
    return gamepad && gamepad->AnyButtonHeld();
}

engine::Vector2 InputHandler::GetMousePosition() {
    const engine::InputDevice* mouse = engine::Input().CurrentMouse();
    if (!mouse) {
        // Position reads tend to be repeated each frame, so the message is rate-limited. The
        // caller gets the zero vector, which cannot be told from a pointer at the origin.
        engine::LogErrorRateLimited("mouse", "Mouse Init", "Mouse is not connected!");
        return {};
    }
    std::optional<engine::InputValue> position = mouse->Read("position");
    return position ? position->AsVector2() : engine::Vector2{};
}

// ---- Binding records ----------------------------------------------------------------------------

ActionBinding* InputHandler::BindingOf(std::string_view actionName, std::string_view actionMap) {
    InputHandler* f = nullptr;
    std::optional<std::string> map = ResolveMap(actionMap, f);
    if (!map || f->actionSchemes.list.empty()) return nullptr;
    // An unknown map is silent here because Find is asked first; an unknown action is still logged
    // by RecordOrLog. The pointer returned leads into the live record, so changes through it are
    // seen by duplicate checks and by the saved file.
    ActionScheme* scheme = f->actionSchemes.Find(*map);
    if (!scheme) return nullptr;
    return f->RecordOrLog(*map, actionName);
}

// Hands out a copy. PrepareRebind relies on this: it writes the pending path into its copy while
// the record keeps the path in force.
std::optional<ActionBinding::CompositePart> InputHandler::CompositeOf(std::string_view actionName, int bindingIndex,
                                                                      std::string_view actionMap) {
    if (ActionBinding::CompositePart* part = CompositeOfRef(actionName, bindingIndex, actionMap)) return *part;
    return std::nullopt;
}

std::optional<ActionBinding::CompositePart> InputHandler::CompositeOf(std::string_view actionName,
                                                                      std::string_view actionMap) {
    InputHandler* f = nullptr;
    std::optional<std::string> map = ResolveMap(actionMap, f);
    if (!map) return std::nullopt;
    ActionBinding* record = f->RecordOrLog(*map, actionName);
    if (!record) return std::nullopt;
    // Picks the first part, in record order, that belongs to the current device's group. For a
    // composite with several parts in that group, such as four directions, this is just the first
    // of them.
    const std::string group = InputHandlerUtility::DeviceToGroup(CurrentDevice());
    for (const auto& list : record->actionBindings)
        for (const auto& part : list.compositeParts)
            if (std::find(part.groups.begin(), part.groups.end(), group) != part.groups.end()) return part;
    return std::nullopt;
}

// Like the lookup by current device, but for a named group. A negative bindingIndex means any;
// otherwise group and index must both match.
std::optional<ActionBinding::CompositePart> InputHandler::CompositeOfGroup(std::string_view actionName,
                                                                           std::string_view group, int bindingIndex,
                                                                           std::string_view actionMap) {
    InputHandler* f = nullptr;
    std::optional<std::string> map = ResolveMap(actionMap, f);
    if (!map) return std::nullopt;
    ActionBinding* record = f->RecordOrLog(*map, actionName);
    if (!record) return std::nullopt;
    for (const auto& list : record->actionBindings)
        for (const auto& part : list.compositeParts)
            if (std::find(part.groups.begin(), part.groups.end(), group) != part.groups.end() &&
                (bindingIndex < 0 || part.bindingIndex == bindingIndex))
                return part;
    return std::nullopt;
}

// Gives the live part for editing, or null when the map, action or index is unknown.
// ApplyBindingOverride and ApplyRemoveOverride use it to keep the record level with the asset.
ActionBinding::CompositePart* InputHandler::CompositeOfRef(std::string_view actionName, int bindingIndex,
                                                           std::string_view actionMap) {
    InputHandler* f = nullptr;
    std::optional<std::string> map = ResolveMap(actionMap, f);
    if (!map) return nullptr;
    ActionBinding* record = f->RecordOrLog(*map, actionName);
    return record ? record->Find(bindingIndex) : nullptr;
}

bool InputHandler::IsActionNotRebindable(std::string_view actionName, int bindingIndex, std::string_view actionMap) {
    InputHandler* f = nullptr;
    std::optional<std::string> map = ResolveMap(actionMap, f);
    if (!map) return false;
    ActionScheme* scheme = f->SchemeOrLog(*map);
    ActionBinding* record = scheme ? scheme->Find(actionName) : nullptr;
    // An unknown action counts as rebindable, so a caller must find out by other means whether it
    // exists.
    if (!record) return false;
    // A negative index asks about the action as a whole, so locks on single parts are left out.
    // With an index, either lock is enough.
    if (bindingIndex < 0) return record->globalNotRebindable;
    const ActionBinding::CompositePart* part = record->Find(bindingIndex);
    return record->globalNotRebindable || (part && part->notRebindable);
}

std::string InputHandler::RealDisplayString(std::string_view bindingPath) {
    std::string text(bindingPath);
    if (size_t slash = text.find('/'); slash != std::string::npos) {
        // Only the segment after the first slash is kept: "<Gamepad>/leftStick/up" gives
        // "leftStick". Text without a slash skips this block and is only trimmed and title-cased.
        size_t next = text.find('/', slash + 1);
        text = Trimmed(text.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1));
        // The order matters: "leftShift" first becomes "left Shift", and the run splitter then
        // deals with what is left, such as "XMLFile".
        text = SplitCapitalRuns(SpaceBeforeCapitals(text));
    }
    return Kestrane::Utility::Utilities::TitleCase(Trimmed(text));
}

std::optional<std::string> InputHandler::DisplayToControlString(const engine::InputAction& action, int bindingIndex) {
    std::optional<std::string> text = action.BindingDisplayString(bindingIndex);
    if (!text) {
        engine::LogError(Tag, "Cannot get display string from \"" + action.Name() + "\" action with \"Any\" binding!");
        return std::nullopt;
    }
    std::string s = *text;
    // Removes every occurrence, so "Press Space" becomes "Space". Each pass shortens the text, so
    // the loop ends.
    for (size_t at; (at = s.find("Press ")) != std::string::npos;) s.erase(at, 6);
    return Trimmed(s);
}

std::shared_ptr<CrossPlatformSprites> InputHandler::GetSprites() {
    InputHandler* f = Instance();
    return f ? f->inputSprites : nullptr;
}

// ---- Device -------------------------------------------------------------------------------------

bool InputHandler::MaskInputByDevice(Device device) {
    InputHandler* f = Instance();
    if (!f) return false;
    const auto& connected = f->connectedDevices;
    std::string group;
    if (device != Device::None && std::find(connected.begin(), connected.end(), device) != connected.end()) {
        group = InputHandlerUtility::DeviceToGroup(device);
    } else if (connected.size() == 1 && connected[0] != Device::None) {
        // A fallback is taken only when exactly one device is connected. With two or more, none of
        // them is the obvious replacement and the call fails.
        group = InputHandlerUtility::DeviceToGroup(connected[0]);
        f->DebugLog("The specified device is not connected! The input will be masked by the first connected device.");
    }
    // Nothing has been changed up to here, so a refused call leaves the stored preference, the
    // mask and the active device as they were.
    if (group.empty() || group == "None") {
        engine::LogError(Tag, "Input cannot be masked! The specified device is not connected!");
        return false;
    }
    engine::Prefs().SetInt(PREFS_INPUT, static_cast<int>(device));
    if (f->asset_) f->asset_->SetBindingMask(group);
    f->activeDevice = device;
    OnDeviceMasked.Invoke(device);
    return true;
}

void InputHandler::SendInputUpdateEvent() {
    InputHandler* f = Instance();
    // With no subscriber the scheme lookup is skipped. Unlike the first event from WaitUntilReady,
    // this one is not sent at all when the scheme is missing.
    if (!f || OnInputsUpdated.Count() == 0) return;
    if (ActionScheme* scheme = f->actionSchemes.At(f->defaultMapID))
        OnInputsUpdated.Invoke(f->activeDevice, scheme->ActionBindings);
}

// ---- Rebinding ----------------------------------------------------------------------------------

void InputHandler::StartInteractiveRebind(std::string_view actionName, int bindingIndex) {
    InputHandler* f = Instance();
    if (!f || !f->asset_) return;
    engine::InputAction* action = f->asset_->FindAction(actionName);
    if (!action) {
        engine::LogError(Tag, "Cannot find action '" + std::string(actionName) + "' to rebind.");
        return;
    }
    // Every refusal comes before Disable, so an early return cannot leave the asset switched off.
    if (IsActionNotRebindable(actionName, bindingIndex, "Default")) {
        OnRebindCancelled.Invoke();
        f->DebugLog("Rebind Canceled - Action is not rebindable!");
        return;
    }
    f->DebugLog("Rebind Started - Press any control.");
    // The asset stays off while listening, so the control the player presses for the binding does
    // not also trigger its present action. endListening in PerformInteractiveRebind turns it on
    // again.
    f->asset_->Disable();
    f->PerformInteractiveRebind(*action, bindingIndex);
}

void InputHandler::PerformInteractiveRebind(engine::InputAction& action, int bindingIndex) {
    // One listener at a time. The one being replaced is taken out first, so its cancel callback
    // sees it is no longer the running one and leaves the asset disabled for the new listener.
    if (std::shared_ptr<engine::InputRebindingOperation> replaced = std::exchange(rebindOperation, nullptr))
        replaced->Cancel();
    // Cleared only after the replaced operation was cancelled, so that operation's callback still
    // saw the flag of its own session.
    rebindHasDuplicate_ = false;
    engine::Ref<InputHandler> self(this);
    // The callbacks run later, so they carry a copy of the name and not the reference to the
    // action.
    const std::string actionName = action.Name();
    auto op = engine::Input().PerformInteractiveRebinding(action, bindingIndex);
    // Ends the listening of `op`; only the running operation gives the asset back.
    auto endListening = [self](engine::InputRebindingOperation& ended) {
        InputHandler* h = self.Get();
        if (!h) return;
        if (h->rebindOperation.get() != &ended) {
            ended.Dispose();
            return;
        }
        // Enable comes before the clean-up, which disposes the operation and marks that nobody is
        // listening any more.
        if (h->asset_) h->asset_->Enable();
        h->CleanRebindOperation();
    };
    op->WithCancelingThrough("<Keyboard>/escape")
        .OnApplyBinding([self, actionName, bindingIndex](engine::InputRebindingOperation&, const std::string& path) {
            if (InputHandler* h = self.Get()) h->OnRebindApply(actionName, bindingIndex, path);
        })
        .OnCancel([self, endListening](engine::InputRebindingOperation& ended) {
            InputHandler* h = self.Get();
            if (!h) return;
            // A clash found by ReportDuplicate also ends in a cancel, but the player still has a
            // question to answer then. The flag keeps that from being announced as a cancelled
            // rebind.
            if (!h->rebindHasDuplicate_) OnRebindCancelled.Invoke();
            endListening(ended);
        })
        .OnComplete([self, endListening](engine::InputRebindingOperation& ended) {
            InputHandler* h = self.Get();
            if (!h) return;
            // Changes are applied before endListening, so the overrides are set while the asset is
            // still disabled. With applyManually they stay staged until someone calls
            // ApplyChanges.
            if (!h->rebindHasDuplicate_ && !h->applyManually) ApplyChanges();
            endListening(ended);
        });
    // Stored before Start, so a callback of this operation finds it registered as the running one
    // and passes the check in endListening.
    rebindOperation = op;
    op->Start();
}

// May be called with no operation present. Dispose comes first because the pointer is gone after
// the reset.
void InputHandler::CleanRebindOperation() {
    if (rebindOperation) rebindOperation->Dispose();
    rebindOperation.reset();
}

void InputHandler::OnRebindApply(const std::string& action, int bindingIndex, const std::string& path) {
    RebindContext pending;
    // Staged changes are checked first because the records do not show them yet. If Jump is staged
    // to "<Keyboard>/f" while its record still says space, giving f to Crouch clashes only with
    // the staged list.
    if (PreparedContainsBindingPath(path, action, bindingIndex, &pending)) {
        ReportDuplicate(pending.action, pending.bindingIndex, action, bindingIndex, path);
        return;
    }
    std::string otherAction;
    int otherIndex = -1;
    if (ContainsBindingPath(path, action, bindingIndex, &otherAction, &otherIndex)) {
        // A locked binding cannot give up its control, so the request is turned down here and the
        // player is not asked, since accepting would unbind it.
        if (IsActionNotRebindable(otherAction, otherIndex, "Default")) {
            OnRebindCancelled.Invoke();
            DebugLog("Rebind Canceled - An action with the same binding path is not rebindable!");
            return;
        }
        // The other binding may still hold the path in its record yet be staged to leave it. If
        // Jump is staged from space to f, space is free for Crouch. The check above has already
        // ruled out that a staged change wants this same path.
        bool otherChanging = std::any_of(preparedRebinds.begin(), preparedRebinds.end(), [&](const RebindContext& c) {
            return c.action == otherAction && c.bindingIndex == otherIndex;
        });
        if (!otherChanging) {
            ReportDuplicate(otherAction, otherIndex, action, bindingIndex, path);
            return;
        }
    }
    PrepareRebind(RebindContext(action, bindingIndex, path));
    OnRebindCancelled.Invoke();
    DebugLog("Rebind Completed.");
}

void InputHandler::ReportDuplicate(const std::string& otherAction, int otherIndex, const std::string& action,
                                   int bindingIndex, const std::string& path) {
    // Slot 0 is the binding the player asked for, slot 1 the one that would lose its control.
    // ManageRewriteDuplicate depends on this order.
    duplicateContexts[0] = RebindContext(action, bindingIndex, path);
    duplicateContexts[1] = RebindContext(otherAction, otherIndex, NULL_INPUT);
    // The text names the part as well when there is one, for example "Move Up", because the action
    // name alone would not tell which direction is taken.
    std::string text = otherAction;
    if (auto part = CompositeOf(otherAction, otherIndex, "Default"); part && !part->partString.empty())
        text = otherAction + " " + part->partString;
    OnActionDuplicate.Invoke(text);
    // Must be set before Cancel, whose handler reads it to decide whether to announce a cancelled
    // rebind.
    rebindHasDuplicate_ = true;
    if (rebindOperation) rebindOperation->Cancel();
}

// Stages a change without touching asset or records. The context is taken by value because its
// display string is filled in here, and an empty optional is ignored.
void InputHandler::PrepareRebind(std::optional<RebindContext> context) {
    if (!context) return;
    std::optional<ActionBinding::CompositePart> copy = CompositeOf(context->action, context->bindingIndex, "Default");
    if (!copy) {
        engine::LogError(Tag, "Cannot prepare a rebind of '" + context->action + "' binding " +
                                  std::to_string(context->bindingIndex) + ": no such binding.");
        return;
    }
    // An empty override path asks for the default, so the binding's own default path is staged and
    // ApplyChanges later recognises it as such.
    const std::string path = context->overridePath.empty() ? copy->bindingPath : context->overridePath;
    const std::string display = path == NULL_INPUT ? "None" : RealDisplayString(path);
    // An action and index have one entry at most. Rebinding the same one to f and then to g leaves
    // a single entry for g, so ApplyChanges has no order to settle.
    auto existing = std::find_if(preparedRebinds.begin(), preparedRebinds.end(), [&](const RebindContext& c) {
        return c.action == context->action && c.bindingIndex == context->bindingIndex;
    });
    if (existing != preparedRebinds.end()) {
        existing->overridePath = path;
        existing->displayString = display;
    } else {
        context->displayString = display;
        preparedRebinds.push_back(*context);
    }
    // Listeners get the binding as it will look, while the record still shows the present one. A
    // settings screen can thus display changes that are not applied yet.
    copy->overridePath = path;
    copy->displayString = display;
    OnPrepareRebind.Invoke(*copy);
}

// Answers the question raised by ReportDuplicate. Accepting stages the new binding and unbinds the
// old owner; with keepDuplicate the old owner keeps the control as well.
void InputHandler::ManageRewriteDuplicate(bool accept, bool keepDuplicate) {
    InputHandler* f = Instance();
    if (!f) return;
    if (accept) {
        // Both slots are emptied after an accept, so a second accept for the same question does
        // nothing.
        if (!duplicateContexts[0] || !duplicateContexts[1]) return;
        f->PrepareRebind(duplicateContexts[0]);
        if (!keepDuplicate) f->PrepareRebind(duplicateContexts[1]);
        duplicateContexts = {};
        if (!f->applyManually) ApplyChanges();
        f->DebugLog("Rebind Completed.");
    } else {
        OnRebindCancelled.Invoke();
        // Declining drops the whole staged list, including rebinds prepared earlier and still
        // waiting under applyManually.
        f->preparedRebinds.clear();
        f->DebugLog("Rebind Cancelled.");
    }
}

void InputHandler::ApplyChanges() {
    InputHandler* f = Instance();
    // With nothing staged there is no write either, so calling this needlessly costs no disk
    // access.
    if (!f || f->preparedRebinds.empty()) return;
    for (const RebindContext& context : f->preparedRebinds) {
        engine::InputAction* action = f->DefaultMapAction(context.action);
        // A negative index turns into a huge value here, which is harmless because the condition
        // below tests the sign before it uses index.
        const auto index = static_cast<size_t>(context.bindingIndex);
        bool ok = false;
        if (action && context.bindingIndex >= 0 && index < action->Bindings().size()) {
            // The player chose the default control again. A pad reports its own layout
            // ("<XInputController>/buttonWest") for a generic default ("<Gamepad>/buttonWest"),
            // so both sides are compared as the same control.
            const std::string& defaultPath = action->Bindings()[index].path;
            const bool isDefault = f->NormalizeBindingPath(defaultPath) == f->NormalizeBindingPath(context.overridePath);
            ok = isDefault ? f->ApplyRemoveOverride(context) : f->ApplyBindingOverride(context);
        }
        // One failed entry is logged and the loop goes on, so the remaining changes still take
        // effect.
        if (!ok)
            engine::LogError(Tag, "Cannot apply the rebind of '" + context.action + "' binding " +
                                      std::to_string(context.bindingIndex) + ".");
    }
    // The list is emptied even if some entries failed, so they are not tried again on the next
    // apply. The file is written once, after all changes, and from the records.
    f->preparedRebinds.clear();
    f->PackAndWriteOverrides();
    f->DebugLog("Changes Applied.");
}

// Used for the player's changes and for entries of the overrides file. The asset comes first: if
// it refuses, the record stays as it was and does not show a binding the game does not use.
bool InputHandler::ApplyBindingOverride(const RebindContext& context) {
    engine::InputAction* action = DefaultMapAction(context.action);
    if (!action || !action->ApplyBindingOverride(context.bindingIndex, context.overridePath)) return false;
    if (ActionBinding::CompositePart* part = CompositeOfRef(context.action, context.bindingIndex, "Default")) {
        part->overridePath = context.overridePath;
        part->displayString = context.displayString;
    }
    return true;
}

// Keeps the same order as ApplyBindingOverride: the asset must accept the removal before the
// record changes.
bool InputHandler::ApplyRemoveOverride(const RebindContext& context) {
    engine::InputAction* action = DefaultMapAction(context.action);
    if (!action || !action->RemoveBindingOverride(context.bindingIndex)) return false;
    if (ActionBinding::CompositePart* part = CompositeOfRef(context.action, context.bindingIndex, "Default")) {
        // The record shows the default path itself, so the file stores the default's form and
        // the next start-up skips the entry instead of reading it back as an override.
        part->overridePath = part->bindingPath;
        part->displayString = RealDisplayString(part->bindingPath);
    }
    return true;
}

bool InputHandler::PreparedContainsBindingPath(std::string_view path, std::string_view currentAction, int currentIndex,
                                               RebindContext* duplicate) const {
    // Both sides are normalized, so a generic pad path and the active pad's own path for the same
    // control count as equal.
    const std::string wanted = NormalizeBindingPath(path);
    for (const RebindContext& c : preparedRebinds) {
        // The binding being changed is skipped: choosing again the control already staged for it
        // is not a clash with itself.
        if (c.action == currentAction && c.bindingIndex == currentIndex) continue;
        if (NormalizeBindingPath(c.overridePath) != wanted) continue;
        if (duplicate) *duplicate = c;
        return true;
    }
    return false;
}

// Searches the default map's records for another binding on the same control and stops at the
// first one. On no match duplicateIndex is -1 and duplicateAction is left alone, so callers should
// go by the result.
bool InputHandler::ContainsBindingPath(std::string_view bindingPath, std::string_view currentAction, int currentIndex,
                                       std::string* duplicateAction, int* duplicateIndex) {
    if (duplicateIndex) *duplicateIndex = -1;
    ActionScheme* scheme = actionSchemes.At(defaultMapID);
    if (!scheme) return false;
    const std::string wanted = NormalizeBindingPath(bindingPath);
    for (const ActionBinding& record : scheme->ActionBindings)
        for (const auto& list : record.actionBindings)
            for (const auto& part : list.compositeParts) {
                if (record.name == currentAction && part.bindingIndex == currentIndex) continue;
                const std::string& current = part.GetBindingPath();
                // Unbound parts are passed over, otherwise any two of them would be reported as
                // sharing a control.
                if (current == NULL_INPUT || NormalizeBindingPath(current) != wanted) continue;
                if (duplicateAction) *duplicateAction = record.name;
                if (duplicateIndex) *duplicateIndex = part.bindingIndex;
                return true;
            }
    return false;
}

// Turns the stored dotted form into a control path: "Keyboard.leftShift" becomes
// "<Keyboard>/leftShift" and "Gamepad.leftStick.up" becomes "<Gamepad>/leftStick/up". It checks
// the form only; whether such a control exists is asked separately in ApplyOverridesXml.
std::optional<std::string> InputHandler::FormatBindingPath(std::string_view storedPath) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        // The last part has no dot after it, so it is added before the loop breaks. Empty text
        // yields one empty part, and "a..b" yields an empty one in the middle.
        size_t cut = storedPath.find('.', start);
        parts.emplace_back(storedPath.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    // A device and at least one control are needed, so a lone "Keyboard" is refused.
    if (parts.size() < 2) return std::nullopt;
    for (const std::string& p : parts) {
        // Empty parts and characters that have a meaning in a control path are refused, so a
        // stored value cannot slip extra segments or a second device into the result.
        if (p.empty()) return std::nullopt;
        for (char c : p)
            if (c == '<' || c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r') return std::nullopt;
    }
    std::string path = "<" + parts[0] + ">";
    for (size_t i = 1; i < parts.size(); ++i) path += "/" + parts[i];
    return path;
}

std::string InputHandler::FormatBindingPathWithDevice(std::string_view bindingPath) const {
    // Swaps the device part for the layout of the active pad and keeps all from the first slash
    // on. With keyboard and mouse active there is no pad layout, and the path comes back
    // unchanged.
    const char* layout = activeDevice == Device::DualshockGamepad ? DUALSHOCK_BINDING
                         : activeDevice == Device::XboxGamepad    ? XINPUT_BINDING
                                                                  : nullptr;
    if (!layout) return std::string(bindingPath);
    size_t slash = bindingPath.find('/');
    // A path without a slash names only a device, so the layout alone is the full answer.
    if (slash == std::string_view::npos) return layout;
    return std::string(layout) + std::string(bindingPath.substr(slash));
}

std::string InputHandler::NormalizeBindingPath(std::string_view bindingPath) const {
    // Only the generic layout is widened: "<DualShockGamepad>/x" stays a different control from
    // the Xbox pad's, so a PS4 binding is never taken for the one the player is rebinding.
    constexpr std::string_view generic = "<Gamepad>/";
    // substr shortens itself when the path is shorter than the prefix, so short or empty paths
    // simply fail the comparison.
    if (bindingPath.substr(0, generic.size()) != generic) return std::string(bindingPath);
    // The result depends on the active device, so normalized paths are fit for comparing on the
    // spot and not for storing.
    if (activeDevice != Device::DualshockGamepad && activeDevice != Device::XboxGamepad) return std::string(bindingPath);
    return FormatBindingPathWithDevice(bindingPath);
}

// ---- The overrides file -------------------------------------------------------------------------

std::string InputHandler::WriteOverridesToXML() {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("InputScheme");
    // Every binding of the default map is written, not just the changed ones; the reader skips
    // those equal to what the record already shows. Without a scheme the file holds an empty root.
    if (ActionScheme* scheme = actionSchemes.At(defaultMapID)) {
        for (const ActionBinding& record : scheme->ActionBindings) {
            pugi::xml_node action = root.append_child("Action");
            action.append_attribute("Name") = record.name.c_str();
            bool any = false;
            for (const auto& list : record.actionBindings)
                for (const auto& part : list.compositeParts) {
                    pugi::xml_node binding = action.append_child("Binding");
                    // pugixml copies the text it is given, so the temporary string may end with
                    // this statement.
                    binding.append_attribute("Index") = engine::NumberText::Format(std::int64_t{part.bindingIndex}).c_str();
                    binding.append_attribute("Bind") = part.GetPrettyPath().c_str();
                    any = true;
                }
            // An action without parts would leave an empty element, so its node is taken out
            // again.
            if (!any) root.remove_child(action);
        }
    }
    return engine::Xml::Write(doc);
}

void InputHandler::PackAndWriteOverrides(std::function<void(bool)> done) {
    // The text is made now, before any file work, so changes to the records during the write do
    // not alter what is saved. On each path, done is called once if it was given.
    std::string text = WriteOverridesToXML();
    std::optional<std::string> folder = SerializationFolder();
    std::optional<std::string> path = InputPath();
    if (!folder || !path) {
        engine::LogError(Tag, std::string("Cannot write ") + INPUT_FILENAME + ": its folder is unknown.");
        if (done) done(false);
        return;
    }
    // The write callback captures plain copies and not the component, so it can finish and report
    // after the component has gone.
    const bool debug = debugMode;
    const std::string target = *path;
    // The folder is made here (a stat when it exists); the write itself goes through the per-path
    // queue, so two quick applies reach the disk in apply order and the last one stays.
    if (engine::IoStatus made = engine::Files::CreateDirectories(*folder); !made) {
        engine::LogError(Tag, "Cannot create the folder of " + target + ": " + made.message);
        if (done) done(false);
        return;
    }
    // Runs when the queued write is over. The target path travels along because messages must name
    // the file as it was at the time of the request.
    auto written = [target, debug, done](engine::IoStatus result) {
        if (!result) {
            engine::LogError(Tag, "Writing " + target + " failed; the previous file is kept: " + result.message);
            if (done) done(false);
            return;
        }
        if (debug) engine::Log("XML", "Inputs was successfully writed!");
        engine::Observe(engine::ObservationKind::File, std::string(INPUT_FILENAME) + " written");
        if (done) done(true);
    };
    engine::AsyncFiles::WriteTextAtomic(target, std::move(text), written);
}

// Reads the file in the background and passes on the result of ApplyOverridesXml. The done
// callback is called without a null check, so it must be given, and it is not called when the
// component is gone by then.
void InputHandler::ReadInputOverrides(const std::string& inputPath, std::function<void(bool)> done) {
    engine::Ref<InputHandler> self(this);
    auto read = [self, inputPath, done](engine::IoResult<std::string> result) {
        InputHandler* h = self.Get();
        if (!h) return;
        if (!result.Ok()) {
            engine::LogError(Tag, inputPath + " cannot be read (" + result.status.message +
                                      "); starting with the default bindings.");
            done(false);
            return;
        }
        done(h->ApplyOverridesXml(result.value, inputPath));
    };
    // A save killed before its rename leaves a temporary beside the file; clear it before reading.
    const std::filesystem::path file(inputPath);
    engine::Files::SweepTemporaries(file.parent_path(), file.filename().string());
    engine::AsyncFiles::ReadText(inputPath, read, MaxOverridesFileBytes);
}

// Returns false only when the text is not usable XML or has no root. Bad entries are skipped and
// counted one by one, so a single damaged line does not cost the player the other bindings. The
// records must already be built.
bool InputHandler::ApplyOverridesXml(std::string_view text, const std::string& source) {
    pugi::xml_document doc;
    engine::XmlStatus status = engine::Xml::Parse(text, doc);
    pugi::xml_node root = doc.document_element();
    if (!status || !root) {
        engine::LogError(Tag, source + " is not a bindings file (" + (status ? "no root element" : status.message) +
                                  "); starting with the default bindings.");
        return false;
    }
    // The reader finds the scheme by defaultMapString and the writer by defaultMapID, so the two
    // fields must mean the same map. If none is found, every action in the file counts as unknown.
    ActionScheme* scheme = actionSchemes.Find(defaultMapString);
    // Only the first few are kept as text: a hostile file may hold thousands of bad entries.
    std::vector<std::string> named;
    size_t problems = 0;
    auto problem = [&](std::string text) {
        if (named.size() < NamedProblems) named.push_back(std::move(text));
        ++problems;
    };
    for (pugi::xml_node actionNode : root.children()) {
        if (actionNode.type() != pugi::node_element) continue;
        // pugixml gives an empty string for an attribute that is absent, so a missing name ends up
        // as an unknown action.
        const std::string name = actionNode.attribute("Name").value();
        ActionBinding* record = scheme ? scheme->Find(name) : nullptr;
        if (!record) {
            problem("unknown action " + Quoted(name));
            continue;
        }
        for (pugi::xml_node bindingNode : actionNode.children()) {
            if (bindingNode.type() != pugi::node_element) continue;
            const std::string indexText = bindingNode.attribute("Index").value();
            std::optional<std::int32_t> index = engine::NumberText::ParseInt(indexText);
            // A bad index skips this one binding; the others of the same action are still read.
            if (!index) {
                problem("'" + name + "': binding index " + Quoted(indexText) + " is not a number");
                continue;
            }
            const std::string at = "'" + name + "' binding " + std::to_string(*index);
            const ActionBinding::CompositePart* part = record->Find(*index);
            if (!part) {
                problem("'" + name + "' has no binding " + std::to_string(*index));
                continue;
            }
            pugi::xml_attribute bindAttribute = bindingNode.attribute("Bind");
            const std::string bind = bindAttribute.value();
            // The attribute must exist before the comparison, so an entry without Bind is reported
            // as malformed and not taken as equal to an empty path. Equal entries need no override
            // and leave the asset untouched.
            if (bindAttribute && bind == part->GetPrettyPath()) continue;
            std::optional<std::string> path =
                bind == NULL_INPUT ? std::optional<std::string>(NULL_INPUT) : FormatBindingPath(bind);
            if (!bindAttribute || !path) {
                problem(at + ": malformed path " + Quoted(bind));
                continue;
            }
            // Only the unbound form and controls some device has: anything else would bind a
            // path that no device ever answers and show it as if it were a key.
            if (*path != NULL_INPUT && !engine::InputControlNames::IsKnownControlPath(*path)) {
                problem(at + ": " + Quoted(bind) + " names no known control");
                continue;
            }
            // The display string is filled in here because this way does not pass through
            // PrepareRebind, and ApplyBindingOverride copies the string into the record.
            RebindContext context(name, *index, *path);
            context.displayString = *path == NULL_INPUT ? "None" : RealDisplayString(*path);
            if (!ApplyBindingOverride(context)) problem(at + " cannot be applied");
        }
    }
    if (problems > 0) {
        std::string joined;
        for (const std::string& p : named) joined += (joined.empty() ? "" : "; ") + p;
        // With five bad entries, three are named and the rest becomes "; and 2 more".
        if (problems > named.size()) joined += "; and " + std::to_string(problems - named.size()) + " more";
        engine::LogError(Tag, source + ": skipped " + std::to_string(problems) + " bad entries (" + joined +
                                  "); the other bindings were applied.");
    }
    // True also when entries were skipped: the file as such was accepted.
    return true;
}

}  // namespace Kestrane::Input
