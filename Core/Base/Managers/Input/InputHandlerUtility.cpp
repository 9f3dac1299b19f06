/*
 * Maps a device kind to its binding group, display text, gamepad class and enumerator name through
 * four switches that keep no state, so they can be called in any order.
 */
#include "Core/Base/Managers/Input/InputHandlerUtility.h"

namespace Kestrane::Input {

using Device = InputHandler::Device;

std::string InputHandlerUtility::DeviceToGroup(Device device) {
    switch (device) {
        case Device::MouseKeyboard: return InputHandler::DEFAULTGROUP_PC;
        case Device::DualshockGamepad: return InputHandler::DEFAULTGROUP_PS4;
        case Device::XboxGamepad: return InputHandler::DEFAULTGROUP_XBOX;
        case Device::Phone: return InputHandler::DEFAULTGROUP_PHONE;
        // None has no binding group, so the caller gets an empty string and has to handle it.
        default: return "";
    }
}

std::string InputHandlerUtility::DeviceToPrettyName(Device device) {
    switch (device) {
        case Device::MouseKeyboard: return "Mouse & Keyboard";
        case Device::DualshockGamepad: return "DualShock Gamepad";
        case Device::XboxGamepad: return "Xbox Gamepad";
        default: return "None";
    }
}

// A three-way answer, to be compared with 0 or 1: taken as a bool, the -1 for None and Phone would
// count as true.
int InputHandlerUtility::IsGamepadDevice(Device device) {
    switch (device) {
        case Device::MouseKeyboard: return 0;
        case Device::DualshockGamepad:
        case Device::XboxGamepad: return 1;
        default: return -1;
    }
}

const char* InputHandlerUtility::DeviceName(Device device) {
    switch (device) {
        case Device::None: return "None";
        case Device::MouseKeyboard: return "MouseKeyboard";
        case Device::DualshockGamepad: return "DualshockGamepad";
        case Device::XboxGamepad: return "XboxGamepad";
        case Device::Phone: return "Phone";
    }
    // Reached only by a value outside the enumeration, such as 9 cast from an int.
    return "";
}

}  // namespace Kestrane::Input
