#pragma once

#include "Core/Base/Managers/Input/ActionBinding.h"
#include "Core/Base/Managers/Input/ActionScheme.h"
#include "Core/Helpers/Singleton.h"

#include "Engine/Core/Event.h"
#include "Engine/Core/Routine.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Math/Vector.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {
class InputActionAsset;
class InputDevice;
}  // namespace engine

namespace Kestrane::Input {

class CrossPlatformSprites;

// The one place where gameplay meets the input-action system: reads by action name and map,
// binding records, the device model with masking, rebinding and the binding-overrides file.
// One per scene; it loads its own copy of the action asset, so overrides live with the scene and
// the next scene's facade gets them back from UserInputs.xml.
class InputHandler : public Singleton<InputHandler> {
public:
    // Stored as an int under "InputController": only ever append.
    enum class Device { None = 0, MouseKeyboard = 1, DualshockGamepad = 2, XboxGamepad = 3, Phone = 4 };

    // The latch of one press for one caller. Keyed by the caller's process-unique id, so a new
    // object at a reused address never inherits a latch; a destroyed caller's latches are dropped.
    struct ButtonInstance {
        std::uint64_t callerId = 0;
        engine::Ref<engine::HandleTarget> caller;
        std::string action;
    };

    // One pending change of one binding of the default map. The action is kept by name and
    // resolved in the current facade's asset when applied, so the process-wide duplicate pair
    // never points into an unloaded scene.
    struct RebindContext {
        RebindContext() = default;
        RebindContext(std::string action_, int bindingIndex_, std::string overridePath_)
            : action(std::move(action_)), bindingIndex(bindingIndex_), overridePath(std::move(overridePath_)) {}
        std::string action;
        int bindingIndex = -1;
        // "null" unbinds the binding.
        std::string overridePath;
        std::string displayString;
    };

    static constexpr const char* INPUT_FILENAME = "UserInputs.xml";
    static constexpr const char* NULL_INPUT = "null";
    static constexpr const char* KEYBOARD_BINDING = "<Keyboard>";
    static constexpr const char* MOUSE_BINDING = "<Mouse>";
    static constexpr const char* DUALSHOCK_BINDING = "<DualShockGamepad>";
    static constexpr const char* XINPUT_BINDING = "<XInputController>";
    static constexpr const char* DEFAULTGROUP_PC = "PC";
    static constexpr const char* DEFAULTGROUP_PS4 = "PS4";
    static constexpr const char* DEFAULTGROUP_XBOX = "Xbox";
    static constexpr const char* DEFAULTGROUP_PHONE = "Phone";
    static constexpr const char* PREFS_INPUT = "InputController";

    InputHandler();
    ~InputHandler() override;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<InputHandler>& type);

    // ---- State
    static bool InputIsInitialized();
    // The name "Default" stands for; none without a facade.
    static std::optional<std::string> DefaultMap();
    static int DefaultMapID();
    static Device CurrentDevice();
    std::optional<std::string> SerializationFolder() const;
    std::optional<std::string> InputPath() const;
    // The facade's own action asset (none when it could not be loaded).
    engine::InputActionAsset* Asset() const { return asset_.get(); }

    // ---- Reads. Map "Default" without a facade or default map gives the empty answer quietly;
    // a missing map or action is logged and gives the empty answer.
    static engine::InputAction* GetInputAction(std::string_view actionName, std::string_view actionMap = "Default");
    static bool ReadButton(std::string_view actionName, std::string_view actionMap = "Default");
    // True only on the first poll of a press by this caller.
    static bool ReadButtonOnce(const engine::HandleTarget& caller, std::string_view actionName,
                               std::string_view actionMap = "Default");
    // The action's value as bool, float or two floats; zeros when it cannot be read.
    template <typename T>
    static T ReadInput(std::string_view actionName, std::string_view actionMap = "Default") {
        std::optional<engine::InputValue> v = ReadInputValue(actionName, actionMap);
        if constexpr (std::is_same_v<T, engine::Vector2>) {
            return v ? v->AsVector2() : engine::Vector2{};
        } else if constexpr (std::is_same_v<T, float>) {
            return v ? v->AsFloat() : 0.0f;
        } else {
            static_assert(std::is_same_v<T, bool>, "ReadInput reads bool, float or Vector2");
            return v ? v->Actuation() >= engine::DefaultPressPoint : false;
        }
    }
    // None while no control actuates the action, or when it cannot be read.
    static std::optional<engine::InputValue> ReadInputValue(std::string_view actionName,
                                                            std::string_view actionMap = "Default");
    static bool IsActionExist(std::string_view action, std::string_view actionMap = "Default");
    static bool IsCompositesSame(std::string_view firstAction, std::string_view secondAction,
                                 std::string_view group = "Default", std::string_view actionMap = "Default");
    static bool AnyInputPressed();
    static engine::Vector2 GetMousePosition();

    // ---- Binding records
    static ActionBinding* BindingOf(std::string_view actionName, std::string_view actionMap = "Default");
    // Copies, so readers never see later changes.
    static std::optional<ActionBinding::CompositePart> CompositeOf(std::string_view actionName, int bindingIndex,
                                                                   std::string_view actionMap = "Default");
    static std::optional<ActionBinding::CompositePart> CompositeOf(std::string_view actionName,
                                                                   std::string_view actionMap = "Default");
    static std::optional<ActionBinding::CompositePart> CompositeOfGroup(std::string_view actionName,
                                                                        std::string_view group, int bindingIndex = -1,
                                                                        std::string_view actionMap = "Default");
    // The record itself; only applying overrides writes through it.
    static ActionBinding::CompositePart* CompositeOfRef(std::string_view actionName, int bindingIndex,
                                                        std::string_view actionMap = "Default");
    static bool IsActionNotRebindable(std::string_view actionName, int bindingIndex = -1,
                                      std::string_view actionMap = "Default");
    // "<Keyboard>/leftShift" -> "Left Shift", "<Gamepad>/leftStick/up" -> "Left Stick".
    static std::string RealDisplayString(std::string_view bindingPath);
    // The action system's display text without "Press "; none (logged) when it has none.
    static std::optional<std::string> DisplayToControlString(const engine::InputAction& action, int bindingIndex);
    static std::shared_ptr<CrossPlatformSprites> GetSprites();

    // ---- Device
    // False (logged, nothing changed) when there is nothing to mask by.
    static bool MaskInputByDevice(Device device);
    static void SendInputUpdateEvent();
    void GetConnectedDevices() { activeDevice = Device::XboxGamepad; }

    // ---- Rebinding
    static void StartInteractiveRebind(std::string_view actionName, int bindingIndex);
    static void ManageRewriteDuplicate(bool accept, bool keepDuplicate = false);
    static void ApplyChanges();

    void PerformInteractiveRebind(engine::InputAction& action, int bindingIndex);
    void PrepareRebind(std::optional<RebindContext> context);
    [[nodiscard]] bool ApplyBindingOverride(const RebindContext& context);
    [[nodiscard]] bool ApplyRemoveOverride(const RebindContext& context);
    void CleanRebindOperation();
    bool PreparedContainsBindingPath(std::string_view path, std::string_view currentAction, int currentIndex,
                                     RebindContext* duplicate = nullptr) const;
    bool ContainsBindingPath(std::string_view bindingPath, std::string_view currentAction, int currentIndex,
                             std::string* duplicateAction = nullptr, int* duplicateIndex = nullptr);
    // "Keyboard.escape" -> "<Keyboard>/escape"; none for a malformed storage path.
    static std::optional<std::string> FormatBindingPath(std::string_view storedPath);
    // The path with its device element replaced by the active gamepad's layout.
    std::string FormatBindingPathWithDevice(std::string_view bindingPath) const;
    // Both sides of a duplicate test go through this: a generic "<Gamepad>" path names the same
    // control as the active gamepad's own layout.
    std::string NormalizeBindingPath(std::string_view bindingPath) const;

    // ---- The overrides file
    std::string WriteOverridesToXML();
    // Replaces the file atomically; writes are queued per path, so the last apply wins. `done`
    // (main thread) gets whether the file was written.
    void PackAndWriteOverrides(std::function<void(bool)> done = {});
    // Reads and applies the file; `done` gets false when it could not be read or parsed. Bad
    // entries are skipped with one error line naming the file.
    void ReadInputOverrides(const std::string& inputPath, std::function<void(bool)> done);
    bool ApplyOverridesXml(std::string_view text, const std::string& source);

    // ---- Editor fields
    // Asset path of the action file ("Input/InputActions").
    std::string inputActionAsset;
    std::shared_ptr<CrossPlatformSprites> inputSprites;
    ActionSchemeList actionSchemes;
    std::string defaultMapString;
    int defaultMapID = 0;
    bool debugMode = false;
    bool applyManually = false;
    bool maskInputManually = false;

    // ---- Run-time state
    std::vector<Device> connectedDevices;
    std::shared_ptr<engine::InputRebindingOperation> rebindOperation;
    std::vector<RebindContext> preparedRebinds;
    Device activeDevice = Device::None;
    bool isReaded = false;

    // ---- Process-wide
    static inline engine::Event<> OnInputsInitialized;
    static inline engine::Event<Device, const std::vector<ActionBinding>&> OnInputsUpdated;
    static inline engine::Event<Device> OnDeviceMasked;
    static inline engine::Event<Device, engine::InputDeviceChange> OnDeviceStatusChanged;
    static inline engine::Event<const std::vector<Device>&> OnDevicesUpdated;
    static inline engine::Event<const ActionBinding::CompositePart&> OnPrepareRebind;
    static inline engine::Event<const std::string&> OnActionDuplicate;
    static inline engine::Event<> OnRebindCancelled;
    static inline std::vector<ButtonInstance> buttonInstances;
    static inline std::array<std::optional<RebindContext>, 2> duplicateContexts;

    // Clears the process-wide members (test host reset hook).
    static void ResetStatics();

private:
    static std::optional<std::string> ResolveMap(std::string_view actionMap, InputHandler*& facade);
    ActionScheme* SchemeOrLog(std::string_view map);
    ActionBinding* RecordOrLog(std::string_view map, std::string_view action);
    void DebugLog(const std::string& text) const;
    void BuildRecords();
    void ContinueStartup(Device device);
    void FinishStartup();
    engine::Routine WaitUntilReady();
    void OnDeviceChange(const engine::InputDevice& device, engine::InputDeviceChange change);
    void ReportDuplicate(const std::string& otherAction, int otherIndex, const std::string& action, int bindingIndex,
                         const std::string& path);
    void OnRebindApply(const std::string& action, int bindingIndex, const std::string& path);
    engine::InputAction* DefaultMapAction(std::string_view name) const;

    std::unique_ptr<engine::InputActionAsset> asset_;
    int deviceListener_ = 0;
    bool rebindHasDuplicate_ = false;
};

}  // namespace Kestrane::Input
