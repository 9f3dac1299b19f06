#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"
#include "Engine/Tasks/CancellationTokenSource.h"

#include <functional>
#include <string>
#include <string_view>

namespace Brisel::Sdk {

// Base of the services layer's modal windows. Headless: a window is its host object, the layout it
// names and its buttons; showing it is reported as a pop-up observation.
class BasePopUpController : public engine::Component {
public:
    // The window most recently shown that does not ignore the slot; none at first.
    static BasePopUpController* ActivePopUp();

    std::function<void()> OnClose;  // invoked each time the window starts to close

    bool CloseOnlyByButton() const { return closeOnlyByButton_; }
    void SetCloseOnlyByButton(bool value) { closeOnlyByButton_ = value; }
    virtual bool IgnoreActivePopUp() const { return false; }

    // Stands for the window's lifetime: canceled when closing starts.
    engine::CancellationTokenSource& LiveTokenSource() { return liveTokenSource_; }
    const std::string& LayoutPath() const { return layoutPath_; }
    bool IsClosing() const { return closing_; }

    // Builds and shows the window from its layout resource.
    void Init(std::string_view pathToPopUp);
    // Returns at once; the host is destroyed after the panel's short shrink (scaled time).
    virtual void Close();

    void OnDestroy() override;

    static constexpr double CloseAnimationSeconds = 0.07;

protected:
    virtual void AfterInit() {}

private:
    engine::Routine DestroyAfterShrink();

    std::string layoutPath_;
    engine::CancellationTokenSource liveTokenSource_;
    bool closeOnlyByButton_ = false;
    bool closing_ = false;
};

}  // namespace Brisel::Sdk
