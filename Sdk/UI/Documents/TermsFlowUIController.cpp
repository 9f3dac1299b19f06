#include "Sdk/UI/Documents/TermsFlowUIController.h"

#include "Engine/Core/Runtime.h"

#include <utility>

namespace Brisel::Sdk {

void TermsFlowUIController::Init(std::function<void()> onComplete) {
    Init(LayoutName);
    SetCloseOnlyByButton(true);
    onComplete_ = std::move(onComplete);
}

void TermsFlowUIController::PressOkButton() {
    // The button stays pressable until the host is gone; each press closes and completes again.
    auto onComplete = onComplete_;
    Close();
    if (onComplete) onComplete();
}

bool TermsFlowUIController::PressOkOnActiveWindow() {
    auto* window = dynamic_cast<TermsFlowUIController*>(ActivePopUp());
    if (!window) {
        // A closing window has left the active slot only after its shrink; find it among the objects.
        window = engine::FindObjectOfType<TermsFlowUIController>();
    }
    if (!window || window->IsPendingDestroy()) return false;
    window->PressOkButton();
    return true;
}

}  // namespace Brisel::Sdk
