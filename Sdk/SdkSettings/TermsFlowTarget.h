#pragma once

namespace Brisel::Sdk {

// Which platforms show the first-run terms step. Stored in the settings asset as an integer: append only.
enum class TermsFlowTarget : int {
    Disable = 0,
    Both = 1,
    Android = 2,
    Ios = 3,
};

}  // namespace Brisel::Sdk
