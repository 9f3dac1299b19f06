/*
 * Loads a set of action maps from JSON and passes enabling, masking and polling on to the actions
 * in them. LoadFile reads the text, FromJson parses it, and Loader walks maps, actions and
 * bindings, adding each to the asset as it goes. The first problem ends the load with one logged
 * error and a null result, so a caller gets a complete asset or none. Once loaded, a change of
 * mask resamples the actions at once, while Update drives them at each poll.
 */
#include "Engine/Input/InputActionAsset.h"

#include "Engine/Core/Log.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/Json.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// An action asset holds a few maps of a few dozen actions: tens of kilobytes. A file far beyond
// that is not read at all.
constexpr std::uint64_t MaxAssetFileBytes = 1024 * 1024;

// A text from the file as it appears in an error line: quoted, and cut short when long.
std::string Quoted(const std::string& value) {
    // Counts bytes, not characters. A name of 40 bytes is shown whole; one of 60 is cut and
    // followed by "(60 bytes)".
    constexpr size_t Longest = 40;
    if (value.size() <= Longest) return "\"" + value + "\"";
    return "\"" + std::string(Utf8Prefix(value, Longest)) + "...\" (" + std::to_string(value.size()) + " bytes)";
}

// Reads the parsed document into an asset. Its bool methods return false once a problem is
// recorded, and callers must stop there.
struct Loader {
    std::string source;
    std::string error;  // first problem, with its place

    // Returns false so that a caller can record and leave in one statement. Later calls keep the
    // first error.
    bool Fail(const std::string& place, const std::string& what) {
        if (error.empty()) error = place + ": " + what;
        return false;
    }

    // A missing optional key leaves out as it was, so the caller's initial value is the default. A
    // key that is present with another type fails even when optional, and that includes null.
    bool Text(const Json& object, const char* key, const std::string& place, std::string& out, bool required = false) {
        const auto it = object.find(key);
        if (it == object.end()) return required ? Fail(place, std::string("missing \"") + key + "\"") : true;
        if (!it->is_string()) return Fail(place, std::string("\"") + key + "\" is not a text");
        out = it->get<std::string>();
        return true;
    }

    bool Flag(const Json& object, const char* key, const std::string& place, bool& out) {
        const auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_boolean()) return Fail(place, std::string("\"") + key + "\" is not true or false");
        out = it->get<bool>();
        return true;
    }

    // Null means either absent or not a list; the caller tells them apart by looking at error,
    // which works because loading stops at the first failure. The pointer refers into the parsed
    // document and lives no longer than it.
    const Json* List(const Json& object, const char* key, const std::string& place) {
        const auto it = object.find(key);
        if (it == object.end()) return nullptr;
        if (!it->is_array()) {
            Fail(place, std::string("\"") + key + "\" is not a list");
            return nullptr;
        }
        return &*it;
    }

    bool Binding(const Json& j, const std::string& place, InputBinding& b) {
        if (!j.is_object()) return Fail(place, "not an object");
        // The chain stops at the first bad field. All fields may be absent, and unknown keys are
        // ignored.
        return Text(j, "path", place, b.path) && Text(j, "name", place, b.name) && Text(j, "groups", place, b.groups) &&
               Text(j, "interactions", place, b.interactions) && Flag(j, "isComposite", place, b.isComposite) &&
               Flag(j, "isPartOfComposite", place, b.isPartOfComposite);
    }

    // The action joins the map after all its checks have passed, so a failure here leaves no
    // half-read action in it.
    bool Action(const Json& j, const std::string& place, InputActionMap& map) {
        if (!j.is_object()) return Fail(place, "not an object");
        // The initial texts are the defaults: an action that gives neither type nor valueKind is a
        // Button with a Button value.
        std::string name, type = "Button", kind = "Button", interactions;
        if (!Text(j, "name", place, name, true) || !Text(j, "type", place, type) || !Text(j, "valueKind", place, kind) ||
            !Text(j, "interactions", place, interactions)) {
            return false;
        }
        if (name.empty()) return Fail(place, "empty action name");
        // Lookup is by name, so of two actions with the same name one could not be reached.
        if (map.FindAction(name)) return Fail(place, "second action named " + Quoted(name));
        InputActionType actionType;
        // Type and kind must match in case: "button" is refused, though interaction names are
        // compared without regard to case.
        if (type == "Button") actionType = InputActionType::Button;
        else if (type == "Value") actionType = InputActionType::Value;
        else if (type == "PassThrough") actionType = InputActionType::PassThrough;
        else return Fail(place, "unknown type " + Quoted(type));
        InputValueKind valueKind;
        if (kind == "Button") valueKind = InputValueKind::Button;
        else if (kind == "Float") valueKind = InputValueKind::Float;
        else if (kind == "Vector2") valueKind = InputValueKind::Vector2;
        else return Fail(place, "unknown valueKind " + Quoted(kind));

        std::vector<InputBinding> bindings;
        if (const Json* list = List(j, "bindings", place)) {
            for (size_t i = 0; i < list->size(); ++i) {
                const std::string at = place + ".bindings[" + std::to_string(i) + "]";
                InputBinding b;
                if (!Binding((*list)[i], at, b)) return false;
                // A part must follow a head or another part. InputAction finds parts by walking on
                // from their head, so a stray part would never be read. Head, up, down is
                // accepted; plain, up is refused.
                if (b.isPartOfComposite && (bindings.empty() || !(bindings.back().isComposite || bindings.back().isPartOfComposite))) {
                    return Fail(at, "composite part without a composite before it");
                }
                bindings.push_back(std::move(b));
            }
        } else if (!error.empty()) {
            // An action without a "bindings" list is valid and simply has none; this branch is for
            // a list of the wrong type.
            return false;
        }
        map.AddAction(std::move(name), actionType, valueKind, std::move(interactions), std::move(bindings));
        return true;
    }

    bool Asset(const Json& root, InputActionAsset& asset) {
        if (!root.is_object()) return Fail("top level", "not an object");
        const Json* maps = List(root, "maps", "top level");
        // The key is required, but its list may be empty.
        if (!maps) return error.empty() ? Fail("top level", "missing \"maps\"") : false;
        for (size_t m = 0; m < maps->size(); ++m) {
            const std::string place = "maps[" + std::to_string(m) + "]";
            const Json& jm = (*maps)[m];
            if (!jm.is_object()) return Fail(place, "not an object");
            std::string name;
            if (!Text(jm, "name", place, name, true)) return false;
            if (name.empty()) return Fail(place, "empty map name");
            if (asset.FindMap(name)) return Fail(place, "second map named " + Quoted(name));
            // The map is added before its actions are read because they are built inside it. If
            // one of them fails, the map stays in the asset, which FromJson then discards.
            InputActionMap& map = asset.AddMap(name);
            const Json* actions = List(jm, "actions", place);
            if (!actions) {
                // A map without "actions" is accepted as empty; a value of the wrong type ends the
                // load.
                if (!error.empty()) return false;
                continue;
            }
            for (size_t a = 0; a < actions->size(); ++a) {
                if (!Action((*actions)[a], place + ".actions[" + std::to_string(a) + "]", map)) return false;
            }
        }
        return true;
    }
};

}  // namespace

InputActionAsset::InputActionAsset(std::string name) : name_(std::move(name)) {}

InputActionAsset::~InputActionAsset() {
    // An asset that belongs to a system must leave it before its memory goes, or the system would
    // keep a dangling reference.
    if (system_) system_->Unregister(*this);
}

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text, std::string_view source) {
    nlohmann::ordered_json root;
    if (JsonStatus status = engine::Json::Parse(text, root); !status) {
        // The parser's message quotes the token it stopped at, which may be most of the file.
        constexpr size_t Longest = 200;
        LogError("Input", "cannot read input actions " + std::string(source) + ": " + ShortenForLog(status.message, Longest));
        return nullptr;
    }
    std::string name;
    // The asset's own name is optional and forgiving: missing or not a text, it becomes empty,
    // whereas a map or action needs a name.
    if (root.is_object() && root.contains("name") && root["name"].is_string()) name = root["name"].get<std::string>();
    auto asset = std::make_unique<InputActionAsset>(name);
    Loader loader{std::string(source), {}};
    if (!loader.Asset(root, *asset)) {
        LogError("Input", "cannot read input actions " + std::string(source) + ": " + loader.error);
        return nullptr;
    }
    return asset;
}

std::unique_ptr<InputActionAsset> InputActionAsset::LoadFile(const std::filesystem::path& path) {
    IoResult<std::string> text = Files::ReadText(path, MaxAssetFileBytes);
    if (!text.Ok()) {
        LogError("Input", "cannot read input actions " + path.string() + ": " + text.status.message);
        return nullptr;
    }
    // The path doubles as the source named in error lines.
    return FromJson(text.value, path.string());
}

InputActionMap& InputActionAsset::AddMap(std::string name) {
    // Maps are held by pointer, so the returned reference, and the one each action keeps to its
    // map, survive growth of the list. Duplicate names are not checked here; the loader does that
    // before calling.
    maps_.push_back(std::make_unique<InputActionMap>(*this, std::move(name)));
    return *maps_.back();
}

InputActionMap* InputActionAsset::FindMap(std::string_view name) const {
    for (const auto& map : maps_) {
        if (map->Name() == name) return map.get();
    }
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view path) const {
    // Splits at the first slash: "Player/Jump" looks for Jump in Player alone. A bare "Jump" takes
    // the first match in map order, so give the map when several share an action name.
    if (const size_t slash = path.find('/'); slash != std::string_view::npos) {
        return FindAction(path.substr(0, slash), path.substr(slash + 1));
    }
    for (const auto& map : maps_) {
        if (InputAction* action = map->FindAction(path)) return action;
    }
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view map, std::string_view action) const {
    const InputActionMap* m = FindMap(map);
    return m ? m->FindAction(action) : nullptr;
}

void InputActionAsset::Enable() {
    for (auto& map : maps_) map->Enable();
}

void InputActionAsset::Disable() {
    for (auto& map : maps_) map->Disable();
}

// One enabled map is enough, so a partly enabled asset counts as enabled and one without maps does
// not.
bool InputActionAsset::IsEnabled() const {
    for (const auto& map : maps_) {
        if (map->IsEnabled()) return true;
    }
    return false;
}

void InputActionAsset::SetBindingMask(std::string group) {
    mask_ = std::move(group);
    // Reads reflect the new mask before the next poll; no listener is called by this.
    RefreshAll();
}

void InputActionAsset::ClearBindingMask() {
    mask_.reset();
    RefreshAll();
}

void InputActionAsset::RemoveAllBindingOverrides() {
    for (auto& map : maps_) {
        // Each action refreshes itself, so RefreshAll is not needed afterwards.
        for (auto& action : map->Actions()) action->RemoveAllBindingOverrides();
    }
}

void InputActionAsset::RefreshAll() {
    for (auto& map : maps_) {
        for (auto& action : map->Actions()) action->Refresh();
    }
}

void InputActionAsset::Update(const std::vector<const InputDevice*>& devices, double time) {
    // By index: a listener may add maps or actions while this runs.
    for (size_t m = 0; m < maps_.size(); ++m) {
        // Each map is a heap object and stays put when a listener makes the list of maps grow. The
        // list's size is read again at each step, so a map added that way is updated in the same
        // pass.
        const auto& actions = maps_[m]->Actions();
        for (size_t a = 0; a < actions.size(); ++a) actions[a]->Update(devices, time);
    }
}

}  // namespace engine
