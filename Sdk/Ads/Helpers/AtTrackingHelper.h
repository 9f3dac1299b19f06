#pragma once

namespace Brisel::Sdk {

// The tracking-permission request exists only on another platform; here it is never supported.
class AtTrackingHelper {
public:
    static bool IsSupported() { return false; }
};

}  // namespace Brisel::Sdk
