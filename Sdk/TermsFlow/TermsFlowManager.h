#pragma once

#include <functional>

namespace Brisel {

// The first-run terms step of start-up: a window shown at every start until the player accepts it once.
class TermsFlowManager {
public:
    using Action = std::function<void()>;

    static void InitFlow(Action onComplete);
    static void StartTermsStep(Action onComplete);
    static void InitTermsPopUp(Action onComplete);
    // The tracking-permission step exists only on iOS; here it completes at once.
    static void StartIosUserTrackingStep(Action onComplete);

    // 1 once the player has accepted the terms; absent or 0 before.
    static constexpr const char* CompleteKey = "x_terms_flow_complete";
};

}  // namespace Brisel
