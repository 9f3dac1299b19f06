#pragma once

#include "Sdk/UI/Documents/BasePopUpController.h"

#include <functional>

namespace Brisel::Sdk {

// The terms window of the first-run step: closed only by its OK button.
class TermsFlowUIController : public BasePopUpController {
public:
    using BasePopUpController::Init;
    void Init(std::function<void()> onComplete);

    // The player's press on "OkButton": closes the window, then runs the completion in the same frame.
    void PressOkButton();
    // Presses OK on the terms window currently shown; false when none is.
    static bool PressOkOnActiveWindow();

    static constexpr const char* LayoutName = "TermsFlow";

private:
    std::function<void()> onComplete_;
};

}  // namespace Brisel::Sdk
