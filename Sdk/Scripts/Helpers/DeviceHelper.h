#pragma once

namespace Brisel::Sdk {

// Device facts the SDK's layouts adapt to.
class DeviceHelper {
public:
    // A screen whose height is less than 1.5 times its width.
    static bool IsTablet();
};

}  // namespace Brisel::Sdk
