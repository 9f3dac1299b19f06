#pragma once

#include "Core/Base/Managers/Input/InputHandler.h"

#include <string>

namespace Kestrane::Input {

// The device tables: binding group, display name and whether a kind is a gamepad.
class InputHandlerUtility {
public:
    static std::string DeviceToGroup(InputHandler::Device device);
    static std::string DeviceToPrettyName(InputHandler::Device device);
    // 0 keyboard and mouse, 1 a gamepad, -1 anything else.
    static int IsGamepadDevice(InputHandler::Device device);
    // The enumeration member's name ("XboxGamepad").
    static const char* DeviceName(InputHandler::Device device);
};

}  // namespace Kestrane::Input
