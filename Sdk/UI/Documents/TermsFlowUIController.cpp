#include "Sdk/UI/Documents/TermsFlowUIController.h"

#include "Sdk/SdkSettings/BriselSdkManager.h"
#include "Sdk/SdkSettings/BriselSdkSettings.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Platform/UrlOpener.h"
#include "Engine/UIDocument/UIDocumentTestDriver.h"
#include "Engine/UIDocument/VisualElement.h"

#include <string>
#include <utility>

namespace Brisel::Sdk {

namespace {

constexpr const char* Tag = "TermsFlowUIController";

// A button reacts to the release of a press on it.
void OnRelease(engine::VisualElement* button, const engine::Ref<TermsFlowUIController>& self,
               void (*action)(TermsFlowUIController&)) {
    button->RegisterPointerUp([self, action](engine::PointerEvent&) {
        if (TermsFlowUIController* window = self.Get()) action(*window);
    });
}

void OpenPage(std::string BriselSdkSettings::*page) {
    auto settings = BriselSdkManager::SdkSettings();  // a missing asset is logged there
    if (!settings) return;
    (void)engine::UrlOpener::Instance().OpenUrl((*settings).*page);  // a refused address is logged there
}

}  // namespace

void TermsFlowUIController::Init(std::function<void()> onComplete) {
    Init(LayoutName);
    SetCloseOnlyByButton(true);
    InitPrivacyButton();
    InitTermsButton();
    InitOkButton(std::move(onComplete));
}

void TermsFlowUIController::InitPrivacyButton() {
    engine::VisualElement* button = FindElement(PrivacyButtonName);
    if (!button) {
        engine::LogError(Tag, std::string("the layout has no \"") + PrivacyButtonName + "\"");
        return;
    }
    OnRelease(button, engine::Ref<TermsFlowUIController>(this),
              [](TermsFlowUIController&) { OpenPage(&BriselSdkSettings::PrivacyPolicyUrl); });
}

void TermsFlowUIController::InitTermsButton() {
    engine::VisualElement* button = FindElement(TermsButtonName);
    if (!button) {
        engine::LogError(Tag, std::string("the layout has no \"") + TermsButtonName + "\"");
        return;
    }
    OnRelease(button, engine::Ref<TermsFlowUIController>(this),
              [](TermsFlowUIController&) { OpenPage(&BriselSdkSettings::TermsOfServiceUrl); });
}

void TermsFlowUIController::InitOkButton(std::function<void()> onComplete) {
    onComplete_ = std::move(onComplete);
    engine::VisualElement* button = FindElement(OkButtonName);
    if (!button) {
        engine::LogError(Tag, std::string("the layout has no \"") + OkButtonName + "\": the window cannot be closed");
        return;
    }
    OnRelease(button, engine::Ref<TermsFlowUIController>(this), [](TermsFlowUIController& w) { w.OnOk(); });
}

void TermsFlowUIController::OnOk() {
    // The button stays on screen while the panel shrinks; a second press must not accept twice.
    if (accepted_) return;
    accepted_ = true;
    auto onComplete = std::move(onComplete_);
    Close();
    if (onComplete) onComplete();  // before the host goes
}

bool TermsFlowUIController::PressOkOnActiveWindow() {
    auto* window = dynamic_cast<TermsFlowUIController*>(ActivePopUp());
    if (!window) {
        // A closing window leaves the active slot only after its shrink; find it among the objects.
        window = engine::FindObjectOfType<TermsFlowUIController>();
    }
    if (!window || window->IsPendingDestroy()) return false;
    engine::VisualElement* button = window->FindElement(OkButtonName);
    return button && engine::UIDocumentTestDriver::Press(*button);
}

}  // namespace Brisel::Sdk
