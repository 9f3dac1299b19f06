#pragma once

#include "Sdk/UI/Documents/BasePopUpController.h"

#include <functional>

namespace Brisel::Sdk {

// The terms window of the first-run step: the privacy and terms buttons open their pages, and only
// the OK button closes it.
class TermsFlowUIController : public BasePopUpController {
public:
    using BasePopUpController::Init;
    void Init(std::function<void()> onComplete);

    // Presses OK on the terms window on screen, as a player would; false when none is.
    static bool PressOkOnActiveWindow();

    static constexpr const char* LayoutName = "TermsFlow";
    static constexpr const char* PrivacyButtonName = "PrivacyButton";
    static constexpr const char* TermsButtonName = "TermsButton";
    static constexpr const char* OkButtonName = "OkButton";

private:
    void InitPrivacyButton();
    void InitTermsButton();
    void InitOkButton(std::function<void()> onComplete);
    void OnOk();

    std::function<void()> onComplete_;
    bool accepted_ = false;
};

}  // namespace Brisel::Sdk
