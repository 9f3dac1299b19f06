/*
 * Moves option values between the panel's widgets, the engine's settings and an XML document on
 * disk. At scene start the file is read and each stored text goes to its widget first, then to the
 * engine; ApplyOptions runs the other way, sending changed values to the engine and then writing
 * the file. Both paths share ApplyOptionRealtime, which applies most kinds at once but parks the
 * resolution and full-screen choices in resolutionIndex and fullScreenMode. ApplyResolution then
 * uses the two together. Tab switching is independent of all this and turns on currentTab.
 */
#include "Core/Base/UI/Menu/OptionsController.h"

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/Json/SerializationSettings.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/SerializationHelper.h"
#include "Core/Base/UI/Menu/MenuController.h"
#include "Core/Base/UI/Menu/UITabButton.h"
#include "Core/Base/UI/Selectables/DropdownLink.h"
#include "Core/Base/UI/Selectables/OptionBehaviour.h"

#include "Engine/Audio/AudioListener.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Observations.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputActionContext.h"
#include "Engine/Rendering/AmbientOcclusion.h"
#include "Engine/Rendering/Bloom.h"
#include "Engine/Rendering/Grain.h"
#include "Engine/Rendering/MotionBlur.h"
#include "Engine/Rendering/QualitySettings.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/Rendering/Volume.h"
#include "Engine/Storage/AsyncFiles.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/NumberText.h"
#include "Engine/Storage/Xml.h"
#include "Engine/UI/Selectable.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

namespace {

constexpr const char* Tag = "OptionsController";

using OptionType = OptionObject::OptionType;
using InputHandler = Kestrane::Input::InputHandler;

std::string BoolText(bool on) { return on ? "True" : "False"; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The effect of a kind in the volume's profile; switched only when the authored profile has it.
template <typename Effect>
bool OverrideEffect(engine::Volume* volume, bool on) {
    // Whether the effect exists is asked of sharedProfile, while the switch is made on the object
    // that profile() returns. True means the effect is authored, even when profile() gave nothing
    // back and no switch took place.
    if (!volume || !volume->sharedProfile || !volume->sharedProfile->HasSettings<Effect>()) return false;
    if (std::shared_ptr<engine::PostProcessProfile> own = volume->profile())
        if (Effect* effect = own->TryGetSettings<Effect>()) effect->OverrideEnabled(on);
    return true;
}

// A missing volume, profile or effect reads as off, so GetOptionDefault answers "False" for it
// rather than no text.
template <typename Effect>
bool EffectEnabled(engine::Volume* volume) {
    if (!volume || !volume->sharedProfile) return false;
    const Effect* effect = volume->sharedProfile->TryGetSettings<Effect>();
    return effect && effect->enabled;
}

}  // namespace

// ---- Paths and look-ups --------------------------------------------------------------------------

std::optional<std::string> OptionsController::SETTINGS_PATH() {
    std::shared_ptr<Kestrane::Helpers::SerializationSettings> settings = Kestrane::Helpers::SerializationHelper::Settings();
    // The empty result travels up: ReadOptions treats it like an absent file, and ApplyOptions
    // logs an error and writes nothing.
    if (!settings) return std::nullopt;
    return settings->GetSerializationPath();
}

std::optional<std::string> OptionsController::SETTINGS_FILEPATH() {
    std::optional<std::string> folder = SETTINGS_PATH();
    if (!folder) return std::nullopt;
    std::string path = *folder;
    // Adds the slash only where it is missing: "data" and "data/" both give "data/Settings.xml".
    // An empty folder stays empty, which gives the bare file name instead of a path at the root.
    if (!path.empty() && path.back() != '/') path += '/';
    return path + SETTINGS_FILE;
}

// The match is exact and case-sensitive, and with a duplicate prefix the earlier option wins. The
// pointer leads into GameOptions, so it must not be kept across a change to those lists.
OptionObject* OptionsController::FindOption(std::string_view prefix) {
    if (!HasReference()) return nullptr;
    OptionsController* self = Reference.Get();
    for (OptionSection& section : self->GameOptions)
        for (OptionObject& option : section.OptionObjects)
            if (option.Prefix == prefix) return &option;
    if (self->debugMode) engine::LogError(Tag, "Could not find option with " + Quoted(prefix) + " prefix!");
    return nullptr;
}

// Stricter than FindOption: when two sections share a name, an option that sits only in the second
// is found there by FindOption but gives null here. Null also covers the case of no controller.
OptionObject* OptionsController::GetOptionBehaviour(std::string_view section, std::string_view prefix) {
    if (!HasReference()) return nullptr;
    OptionsController* self = Reference.Get();
    for (OptionSection& s : self->GameOptions) {
        if (s.Section != section) continue;
        for (OptionObject& option : s.OptionObjects)
            if (option.Prefix == prefix) return &option;
        break;  // only the first section of the name is searched
    }
    if (self->debugMode)
        engine::LogError(Tag, "Could not find option with " + Quoted(prefix) + " prefix in " + Quoted(section) + " section!");
    return nullptr;
}

// Compares widgets by identity, not by name. The mark set here is what makes ApplyOptions send the
// value to the engine; an unmarked option is written to the file but not applied.
void OptionsController::OnOptionChanged(OptionBehaviour* option) {
    if (!option) return;
    for (OptionSection& section : GameOptions)
        for (OptionObject& o : section.OptionObjects)
            if (o.Instance.Get() == option) {
                o.IsChanged = true;
                // Leaves the inner loop only, so a widget used by options in two sections marks
                // one option in each.
                break;
            }
}

// Only the marks are cleared. The widgets keep what they show, and the next ApplyOptions still
// writes those values to the file without sending them to the engine.
void OptionsController::ResetChangedStatus() {
    for (OptionSection& section : GameOptions)
        for (OptionObject& option : section.OptionObjects) option.IsChanged = false;
}

void OptionsController::Debug(const std::string& text) const {
    if (debugMode) engine::Log(Tag, text);
}

// ---- Start-up and reading --------------------------------------------------------------------------

void OptionsController::OnCreate() {
    currentTab = 0;
    // Without the input facade or the action the token stays 0, which OnDestroy reads as nothing
    // to undo. Tabs can still be changed through SelectTab.
    if (!InputHandler::HasReference()) return;
    engine::InputAction* action = InputHandler::GetInputAction("NavigateTab", "UI");
    if (!action) return;
    // The callback holds a Ref instead of a bare this, so an input event that arrives after the
    // controller is gone is dropped.
    engine::Ref<OptionsController> self(this);
    navigateToken_ = action->SubscribePerformed([self](const engine::InputActionContext& context) {
        if (OptionsController* options = self.Get()) options->OnNavigateTab(context);
    });
    // Kept so that OnDestroy can tell whether the facade it finds is the one that issued the
    // token; a token used on another facade's action could name someone else's subscription.
    navigateFacade_ = InputHandler::Reference.Get();
}

void OptionsController::OnDestroy() {
    // The action belongs to the facade's asset: only the same live facade still holds it.
    if (navigateToken_ && navigateFacade_.Get() && InputHandler::HasReference() &&
        InputHandler::Reference.Get() == navigateFacade_.Get()) {
        if (engine::InputAction* action = InputHandler::GetInputAction("NavigateTab", "UI"))
            action->Unsubscribe(navigateToken_);
    }
    // Clearing both makes a repeated call harmless, as the test above fails on a zero token.
    navigateToken_ = 0;
    navigateFacade_ = engine::Ref<engine::Component>();
}

void OptionsController::OnStart() {
    // A volume set in the data wins and the rig's is only the fallback. This has to be settled
    // before ReadOptions, because restored effect options switch effects on this volume.
    if (!postProcessing.Get() && Vorlun::Systems::ScriptManager::HasReference())
        if (Vorlun::Systems::ScriptManager* rig = Vorlun::Systems::ScriptManager::Reference.Get())
            postProcessing = rig->MainPostProcess;
    // Has to precede ReadOptions, since a stored resolution is an index into this list and would
    // be out of range while the list is empty. Console needs no list, as it does not call
    // ApplyResolution when reading or applying.
    if (platformMode == PlatformMode::Computer) BuildResolutions();
    ReadOptions();
}

// The engine's order is reversed, not sorted, so the result is largest first only when the engine
// lists the smallest first. Saved indices refer to this list: changing the order or
// showRefreshRate can make an old index mean another entry.
void OptionsController::BuildResolutions() {
    resolutions.clear();
    for (const engine::Screen::Resolution& r : engine::Screen::resolutions()) {
        // With showRefreshRate off the rate is stored as 0, so modes that differ only by rate
        // become equal and collapse: 1920x1080 at 60 and at 144 give one entry. With it on, both
        // are kept.
        ScreenResolution entry{r.width, r.height, showRefreshRate ? r.refreshRate : 0};
        if (!showRefreshRate && std::find(resolutions.begin(), resolutions.end(), entry) != resolutions.end()) continue;
        resolutions.push_back(entry);
    }
    // Largest first, as the resolution dropdown lists them.
    std::reverse(resolutions.begin(), resolutions.end());
}

// With no file the work ends at once; with one, the rest runs in a callback, so stored values may
// not be in place yet when OnStart returns. When the read, the parse or the check of the document
// fails, OnOptionsUpdated is not raised.
void OptionsController::ReadOptions() {
    // Runs after the options have their final values, so the quality preset is refreshed against
    // restored dropdowns, and listeners are told last.
    auto finish = [](OptionsController& self) {
        if (self.platformMode == PlatformMode::Computer)
            if (DropdownLink* quality = self.GameQuality.Get()) quality->Refresh();
        OnOptionsUpdated.Invoke();
    };
    std::optional<std::string> path = SETTINGS_FILEPATH();
    if (!path || !engine::Files::FileExists(*path)) {
        // No file: the widgets keep what was authored.
        finish(*this);
        return;
    }
    // A write killed before its rename leaves a temporary beside the file; clear it first.
    const std::filesystem::path file(*path);
    engine::Files::SweepTemporaries(file.parent_path(), file.filename().string());
    // The read can finish after the scene has gone. The Ref is then empty and the result is
    // discarded without touching the controller.
    engine::Ref<OptionsController> self(this);
    const std::string source = *path;
    auto read = [self, source, finish](engine::IoResult<std::string> result) {
        OptionsController* options = self.Get();
        if (!options) return;
        if (!result.Ok()) {
            engine::LogError(Tag, source + " cannot be read (" + result.status.message + "); the options keep their defaults.");
            return;
        }
        pugi::xml_document doc;
        if (engine::XmlStatus status = engine::Xml::Parse(result.value, doc, MaxSettingsBytes); !status) {
            engine::LogError(Tag, source + " is not well-formed XML (" + status.message + "); the options keep their defaults.");
            return;
        }
        // The text was parsed into a local document, so a malformed file does not disturb the one
        // held here. reset copies the tree, which lets doc go out of scope.
        options->xmlDocument.reset(doc);
        if (!options->RestoreOptions(source)) return;
        options->Debug("Options readed successfully.");
        finish(*options);
    };
    engine::AsyncFiles::ReadText(*path, read, MaxSettingsBytes);
}

bool OptionsController::RestoreOptions(const std::string& source) {
    // Checked before anything is handed on, so a bad file leaves every option as authored.
    engine::Xml::Selection missing = engine::Xml::Select(xmlDocument, "//Option[@Name and not(@Value)]");
    // One Option with a Name but no Value rejects the whole file, and so does a query that fails
    // to run. An Option without a Name passes this test and is simply not matched by the look-ups
    // below.
    if (!missing.status || !missing.nodes.empty()) {
        const std::string what = !missing.status ? missing.status.message
                                                 : "the Option " + Quoted(missing.nodes.front().node().attribute("Name").value()) +
                                                       " has no Value";
        engine::LogError(Tag, source + " is not a settings file (" + what + "); the options keep their defaults.");
        return false;
    }
    // Values are collected in full before the first is handed on. The pointers stay good because
    // nothing between the two loops adds or removes options.
    std::vector<std::pair<OptionObject*, std::string>> stored;
    for (OptionSection& section : GameOptions) {
        for (OptionObject& option : section.OptionObjects) {
            // On console the first option not enabled there ends its section: those before it are
            // restored, those after it are passed over whatever their own flag says. The order
            // inside a section therefore matters.
            if (platformMode == PlatformMode::Console && !option.EnabledOnConsole) break;
            // The name goes in as a variable: a quote in a prefix cannot change the query.
            pugi::xpath_node found =
                engine::Xml::SelectOne(xmlDocument, "//Option[@Name=$name]", {{"name", option.Prefix}});
            // An option the file does not mention, for example one added after the file was
            // written, keeps its authored value.
            if (!found) continue;
            stored.emplace_back(&option, found.node().attribute("Value").value());
        }
    }
    // Options succeed or fail one by one here: a refused value is logged and the loop goes on with
    // the next.
    for (auto& [option, text] : stored) RestoreOption(*option, text, source);
    // Comes after the loop because both choices must be known first. A stored Resolution of 2 and
    // Fullscreen of 1 arrive as the single call ApplyResolution(2, 1), whatever their order in the
    // sections.
    if (platformMode == PlatformMode::Computer) ApplyResolution(resolutionIndex, fullScreenMode);
    // Back to none, so a later apply that touches neither option leaves the screen alone.
    resolutionIndex = -1;
    fullScreenMode = -1;
    return true;
}

// Passes the text through two gates, the widget and then the engine, and records it only after
// both accept. On false the option's OverrideValue and mark are as they were.
bool OptionsController::RestoreOption(OptionObject& option, const std::string& text, const std::string& source) {
    OptionBehaviour* widget = option.Instance.Get();
    if (!widget) {
        engine::LogError(Tag, "The option " + Quoted(option.Prefix) + " has no widget; its stored value is not used.");
        return false;
    }
    // Remembered for the case where the widget takes the text but the engine refuses it; the
    // widget is then put back, so the panel does not show a value that is not in effect.
    const std::string before = widget->GetValue();
    if (!widget->SetValueWithoutNotify(text)) {
        engine::LogError(Tag, source + ": " + Quoted(text) + " is not a value of the option " + Quoted(option.Prefix) +
                                  "; it keeps its default.");
        return false;
    }
    // Read back instead of reusing the file's text, so the engine and OverrideValue get the value
    // as the widget states it, even if it words it differently.
    const std::string shown = widget->GetValue();
    if (!ApplyOptionRealtime(option.Option, shown)) {
        (void)widget->SetValueWithoutNotify(before);
        engine::LogError(Tag, source + ": the option " + Quoted(option.Prefix) + " keeps its default.");
        return false;
    }
    option.OverrideValue = shown;
    // The engine already has this value, so the next ApplyOptions need not send it again.
    option.IsChanged = false;
    return true;
}

// ---- Applying ----------------------------------------------------------------------------------

void OptionsController::ApplyOptions() {
    // Built anew from GameOptions on each apply, so entries of the old file that match no option
    // are not carried over. It stays local until every option has passed, which keeps xmlDocument
    // intact on an early return.
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Settings");
    for (OptionSection& section : GameOptions) {
        // The section's name becomes an element name, so it must be a valid XML name: "Graphics"
        // can be read back, while a name with a space gives a file that the parser rejects at the
        // next start.
        pugi::xml_node element = root.append_child(section.Section.c_str());
        bool omitted = false;
        for (OptionObject& option : section.OptionObjects) {
            // Unlike the read, which keeps the options before this one, the file loses the entire
            // section: the element is removed after the loop. Changed options earlier in the
            // section have by then reached the engine.
            if (platformMode == PlatformMode::Console && !option.EnabledOnConsole) {
                omitted = true;
                break;
            }
            OptionBehaviour* widget = option.Instance.Get();
            // The option's prefix is part of the rate-limit key, so a repeated message for one
            // option does not silence the message for another.
            if (!widget)
                engine::LogErrorRateLimited("nowidget:" + option.Prefix, Tag,
                                            "The option " + Quoted(option.Prefix) + " has no widget; its value is written as it stands.");
            // Without a widget the option's own Value() is used, so its setting survives in the
            // file that replaces the old one.
            const std::string text = widget ? widget->GetValue() : option.Value();
            // Only changed values go to the engine, but unchanged ones are still written below,
            // because the file is replaced as a whole.
            if (option.IsChanged && widget) {
                if (!ApplyOptionRealtime(option.Option, text)) {
                    engine::LogError(Tag, "The option " + Quoted(option.Prefix) + " stops the apply; " + SETTINGS_FILE +
                                              " is not written.");
                    // Options handled before this one stay applied; nothing is rolled back. This
                    // option keeps its changed mark, so the next apply tries it again.
                    return;
                }
                // Set only after the engine has accepted the text, so look-ups through
                // GetOptionValue do not see a refused one.
                option.OverrideValue = text;
            }
            option.IsChanged = false;
            pugi::xml_node entry = element.append_child("Option");
            entry.append_attribute("Name") = option.Prefix.c_str();
            entry.append_attribute("Value") = text.c_str();
        }
        if (omitted) root.remove_child(element);
    }
    xmlDocument.reset(doc);
    // Raised before the screen change and before the file is written, so a listener must not count
    // on either. When the file is read the order differs: there the screen change comes first.
    OnOptionsUpdated.Invoke();
    if (platformMode == PlatformMode::Computer) ApplyResolution(resolutionIndex, fullScreenMode);
    resolutionIndex = -1;
    fullScreenMode = -1;

    // True when GameOptions is empty or when the console rule above removed each section.
    if (!xmlDocument.document_element().first_child()) return;  // nothing to keep: the old file stays
    std::optional<std::string> folder = SETTINGS_PATH();
    std::optional<std::string> path = SETTINGS_FILEPATH();
    if (!folder || !path) {
        engine::LogError(Tag, std::string("Cannot write ") + SETTINGS_FILE + ": its folder is unknown.");
        return;
    }
    // The folder may not exist before the first save, and the file cannot be written into a
    // missing one.
    if (engine::IoStatus made = engine::Files::CreateDirectories(*folder); !made) {
        engine::LogError(Tag, "Cannot create the folder of " + *path + ": " + made.message);
        return;
    }
    // These copies let the callback run without the controller, which may be destroyed before the
    // write ends. The XML text is likewise produced at the call, so later changes to xmlDocument
    // do not alter a queued write.
    const bool debug = debugMode;
    const std::string target = *path;
    // Replaced atomically through the per-path queue: quick applies land in order, the last stays,
    // and a failed write leaves the previous file whole.
    engine::AsyncFiles::WriteTextAtomic(target, engine::Xml::Write(xmlDocument), [target, debug](engine::IoStatus result) {
        if (!result) {
            engine::LogError(Tag, "Writing " + target + " failed; the previous file is kept: " + result.message);
            return;
        }
        if (debug) engine::Log("XML", "Options was successfully writed!");
        engine::Observe(engine::ObservationKind::File, std::string(SETTINGS_FILE) + " written");
    });
}

// The text is parsed before anything is set, so false means that no engine setting and no pending
// choice was changed. ApplyOptions stops on false, while RestoreOption puts the widget back.
bool OptionsController::ApplyOptionRealtime(OptionType option, std::string_view value) {
    if (debugMode && value.empty())
        engine::LogError(Tag, std::string("Cannot convert null value of \"") + OptionObject::TypeName(option) + "\" option!");
    auto refuse = [&] {
        engine::LogError(Tag, Quoted(value) + " is not a value of a " + OptionObject::TypeName(option) + " option.");
        return false;
    };
    // These are lambdas so that the text is parsed only as the type its kind needs; "True" is fine
    // for VSync and would fail as a number.
    auto number = [&] { return engine::NumberText::ParseFloat(value); };
    auto whole = [&] { return engine::NumberText::ParseInt(value); };
    auto flag = [&] { return engine::NumberText::ParseBool(value); };
    engine::Volume* volume = postProcessing.Get();
    switch (option) {
        // Nothing in the engine is set for these kinds. Any text is accepted, even an empty one,
        // so that it is still recorded and written to the file.
        case OptionType::Custom:
        case OptionType::InputController:
        case OptionType::Language: return true;
        case OptionType::Volume: {
            std::optional<float> v = number();
            if (!v) return refuse();
            engine::AudioListener::SetVolume(*v);
            return true;
        }
        case OptionType::PostBloom:
        case OptionType::PostGrain:
        case OptionType::PostMotionBlur:
        case OptionType::PostAmbient: {
            // One parse serves the four effects. The result of OverrideEffect is not used, so an
            // option for an effect the profile lacks still counts as applied.
            std::optional<bool> on = flag();
            if (!on) return refuse();
            if (option == OptionType::PostBloom) OverrideEffect<engine::Bloom>(volume, *on);
            if (option == OptionType::PostGrain) OverrideEffect<engine::Grain>(volume, *on);
            if (option == OptionType::PostMotionBlur) OverrideEffect<engine::MotionBlur>(volume, *on);
            if (option == OptionType::PostAmbient) OverrideEffect<engine::AmbientOcclusion>(volume, *on);
            return true;
        }
        case OptionType::Resolution:
        case OptionType::Fullscreen: {
            // The screen does not change yet. Whoever calls this directly with one of these kinds
            // has to call ApplyResolution afterwards.
            std::optional<std::int32_t> v = whole();
            if (!v) return refuse();
            (option == OptionType::Resolution ? resolutionIndex : fullScreenMode) = *v;
            return true;
        }
        case OptionType::Antialiasing: {
            std::optional<std::int32_t> v = whole();
            if (!v) return refuse();
            // Turns the dropdown index into a sample count: 0, 1 and 2 give 0, 2 and 4, and any
            // other number gives 8. GetOptionDefault holds the reverse mapping, so the two must
            // change together.
            engine::QualitySettings::SetAntiAliasing(*v == 0 ? 0 : *v == 1 ? 2 : *v == 2 ? 4 : 8);
            return true;
        }
        case OptionType::TextureQuality: {
            std::optional<std::int32_t> v = whole();
            if (!v) return refuse();
            // The index runs against the limit: 0 sets a limit of 3, 1 sets 2 and 3 sets 0. An
            // index outside 0 to 3, say 5, also sets 0.
            engine::QualitySettings::SetGlobalTextureMipmapLimit(*v >= 0 && *v <= 3 ? 3 - *v : 0);
            return true;
        }
        case OptionType::ShadowResolution: {
            std::optional<std::int32_t> v = whole();
            if (!v) return refuse();
            // The index is used as the enum's own number, so the dropdown's entries have to stand
            // in the enum's order.
            engine::QualitySettings::SetShadowResolution(static_cast<engine::QualitySettings::ShadowResolution>(*v));
            return true;
        }
        case OptionType::ShadowDistance: {
            std::optional<float> v = number();
            if (!v) return refuse();
            engine::QualitySettings::SetShadowDistance(*v);
            return true;
        }
        case OptionType::VSync: {
            std::optional<bool> on = flag();
            if (!on) return refuse();
            engine::QualitySettings::SetVSyncCount(*on ? 1 : 0);
            return true;
        }
    }
    // Reached when a kind has no case above, for example an out-of-range number that came from
    // data.
    return refuse();
}

// A negative argument leaves its part alone. (2, -1) changes the size and passes on the current
// mode, so a windowed game stays windowed; (-1, 1) changes the mode only.
void OptionsController::ApplyResolution(int index, int fullscreen) {
    using Mode = engine::Screen::FullScreenMode;
    const Mode mode = fullscreen < 0    ? engine::Screen::fullScreenMode()
                      : fullscreen == 0 ? Mode::ExclusiveFullScreen
                      : fullscreen == 1 ? Mode::FullScreenWindow
                                        : Mode::Windowed;
    if (index >= 0) {
        // A saved index can outlive its list, for instance when the game next starts on a display
        // with fewer modes. The size is then left as it is, but a full-screen choice is still
        // carried out below.
        if (index >= static_cast<int>(resolutions.size())) {
            engine::LogError(Tag, "Resolution " + std::to_string(index) + " is not in the list of " +
                                      std::to_string(resolutions.size()) + "; the screen keeps its resolution.");
        } else {
            const ScreenResolution& r = resolutions[static_cast<size_t>(index)];
            engine::Screen::SetResolution(r.width, r.height, mode, showRefreshRate && r.refreshRate > 0 ? r.refreshRate : 0);
        }
    }
    // Needed even though SetResolution also receives the mode: with no index, or one out of range,
    // this is the only call that carries it.
    if (fullscreen >= 0) engine::Screen::SetFullScreenMode(mode);
}

// Reads the engine back into the same index and text forms that the options use, mirroring the
// mappings in ApplyOptionRealtime and ApplyResolution. A kind added there needs its counterpart
// here.
std::optional<std::string> OptionsController::GetOptionDefault(OptionType option) const {
    engine::Volume* volume = postProcessing.Get();
    switch (option) {
        case OptionType::Volume: return engine::NumberText::Format(engine::AudioListener::volume());
        case OptionType::PostBloom: return BoolText(EffectEnabled<engine::Bloom>(volume));
        case OptionType::PostGrain: return BoolText(EffectEnabled<engine::Grain>(volume));
        case OptionType::PostMotionBlur: return BoolText(EffectEnabled<engine::MotionBlur>(volume));
        case OptionType::PostAmbient: return BoolText(EffectEnabled<engine::AmbientOcclusion>(volume));
        case OptionType::Resolution: {
            const ScreenResolution current{engine::Screen::width(), engine::Screen::height(), 0};
            auto at = std::find(resolutions.begin(), resolutions.end(), current);
            // A size that is not in the list, such as a window dragged to 1000 by 700, gives 0,
            // the first entry.
            return std::to_string(at == resolutions.end() ? 0 : at - resolutions.begin());
        }
        case OptionType::Fullscreen: {
            const engine::Screen::FullScreenMode mode = engine::Screen::fullScreenMode();
            return mode == engine::Screen::FullScreenMode::ExclusiveFullScreen ? "0"
                   : mode == engine::Screen::FullScreenMode::FullScreenWindow  ? "1"
                                                                               : "2";
        }
        case OptionType::Antialiasing: {
            const int samples = engine::QualitySettings::antiAliasing();
            // Sample counts other than 0, 2 and 4 read as index 3, so 8 comes back as the entry
            // that set it.
            return samples == 0 ? "0" : samples == 2 ? "1" : samples == 4 ? "2" : "3";
        }
        case OptionType::TextureQuality: {
            const int limit = engine::QualitySettings::globalTextureMipmapLimit();
            // Limits 1, 2 and 3 give 2, 1 and 0. A limit of 0 and anything out of range give 3,
            // the index that sets 0.
            return std::to_string(limit >= 1 && limit <= 3 ? 3 - limit : 3);
        }
        case OptionType::ShadowResolution:
            return std::to_string(static_cast<int>(engine::QualitySettings::shadowResolution()));
        case OptionType::ShadowDistance: return engine::NumberText::Format(engine::QualitySettings::shadowDistance());
        // Any nonzero count reads as on. A count of 2 thus gives "True", and applying that text
        // would set the count to 1.
        case OptionType::VSync: return BoolText(engine::QualitySettings::vSyncCount() != 0);
        case OptionType::Custom:
        case OptionType::InputController:
        // No text at all lets a caller tell these kinds from a real value such as "0" or "False".
        case OptionType::Language: return std::nullopt;
    }
    return std::nullopt;
}

// ---- Tabs ----------------------------------------------------------------------------------------

void OptionsController::ShowTab(TabViewData& tab) {
    if (UITabButton* button = tab.ButtonToSelect.Get()) button->Select();
    // Both callers have checked that the contents exist, since they are used here without a test.
    // They are activated before the focus moves, so the option to be focused is already on an
    // active object.
    tab.TabContents.Get()->SetActive(true);
    MenuController::FirstOrAltButton(tab.FirstOption.Get(), tab.FirstOptionAlt.Get(), false, true);
}

void OptionsController::SelectTab(int tab) {
    if (tab < 0 || tab >= static_cast<int>(optionTabs.size())) return;
    for (size_t i = 0; i < optionTabs.size(); ++i)
        if (static_cast<int>(i) != tab)
            if (engine::GameObject* contents = optionTabs[i].TabContents.Get()) contents->SetActive(false);
    // Only a different, previous tab is released; selecting the current tab again must not drop
    // the hold on its own button. The range test covers a currentTab left over from a longer list.
    if (currentTab >= 0 && currentTab < static_cast<int>(optionTabs.size()) && currentTab != tab)
        if (UITabButton* button = optionTabs[static_cast<size_t>(currentTab)].ButtonToSelect.Get()) button->Unhold();
    TabViewData& next = optionTabs[static_cast<size_t>(tab)];
    // The other tabs are already hidden at this point. currentTab keeps its old index, so
    // ReSelectTab can bring the former tab back.
    if (!next.TabContents.Get()) return;
    ShowTab(next);
    currentTab = tab;
}

void OptionsController::ReSelectTab() {
    if (currentTab < 0 || currentTab >= static_cast<int>(optionTabs.size())) return;
    TabViewData& tab = optionTabs[static_cast<size_t>(currentTab)];
    // Just the show step is repeated; no other tab is hidden or released, because the current one
    // has not changed.
    if (tab.TabContents.Get()) ShowTab(tab);
}

void OptionsController::OnNavigateTab(const engine::InputActionContext& context) { NavigateTab(context.ReadFloat()); }

void OptionsController::NavigateTab(float direction) {
    if (!MenuController::HasReference()) return;
    MenuController* menu = MenuController::Reference.Get();
    // Input is ignored while the options are not shown, or a press during play would switch tabs
    // unseen. It is also ignored during a rebind, when the pressed key is meant for the prompt.
    if (!menu || !menu->optionsShown || menu->rebindPending) return;
    const int count = static_cast<int>(optionTabs.size());
    // A reading of 0, as from a released control, moves nothing. Without the count test an empty
    // list would wrap to index -1.
    if (count == 0 || direction == 0) return;
    // Only the sign counts, so 0.3 and 1 both move by one tab. With four tabs, going back from 0
    // gives 3 and going on from 3 gives 0.
    if (direction < 0)
        SelectTab(currentTab <= 0 ? count - 1 : currentTab - 1);
    else
        SelectTab(currentTab + 1 >= count ? 0 : currentTab + 1);
}

// The names are separate literals: renaming a member in C++ leaves its registered name as it was.
// Run-time state such as currentTab and resolutions is not registered.
void OptionsController::Reflect(engine::TypeBuilder<OptionsController>& type) {
    type.Field("GameOptions", &OptionsController::GameOptions);
    type.Field("optionTabs", &OptionsController::optionTabs);
    type.Field("platformMode", &OptionsController::platformMode);
    type.Field("postProcessing", &OptionsController::postProcessing);
    type.Field("GameQuality", &OptionsController::GameQuality);
    type.Field("showRefreshRate", &OptionsController::showRefreshRate);
    type.Field("debugMode", &OptionsController::debugMode);
    type.Method("ApplyOptions", &OptionsController::ApplyOptions);
    type.Method("ResetChangedStatus", &OptionsController::ResetChangedStatus);
    type.Method("SelectTab", &OptionsController::SelectTab);
}
