#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Tasks/CancellationTokenSource.h"
#include "Engine/Tasks/Task.h"
#include "Engine/UIDocument/UIDocument.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class VisualElement;
}

namespace Brisel::Sdk {

// Base of the services layer's modal windows: a component on its own host object, whose UI document
// shows the window's layout. A press on the backdrop "Root" closes the window unless it closes only
// by a button; presses inside "PopUpPanel" never reach the backdrop. Closing shrinks the panel, then
// destroys the host. Showing, each shown text and the host's end are reported as pop-up observations.
class BasePopUpController : public engine::Component {
public:
    // The window most recently shown that does not ignore the slot; none at first.
    static BasePopUpController* ActivePopUp();

    std::function<void()> OnClose;      // invoked each time the window starts to close
    engine::Ref<engine::UIDocument> Document;  // the host's document, found by Init

    bool CloseOnlyByButton() const { return closeOnlyByButton_; }
    void SetCloseOnlyByButton(bool value) { closeOnlyByButton_ = value; }
    // Marks a window the back key is not to close; nothing routes the key here yet.
    virtual bool IsDisableEscape() const { return isDisableEscape_; }
    virtual void SetIsDisableEscape(bool value) { isDisableEscape_ = value; }
    // A window that neither becomes nor clears the active pop-up.
    virtual bool IgnoreActivePopUp() const { return ignoreActivePopUp_; }
    virtual void SetIgnoreActivePopUp(bool value) { ignoreActivePopUp_ = value; }

    // Stands for the window's lifetime: canceled when closing starts.
    engine::CancellationTokenSource& LiveTokenSource() { return liveTokenSource_; }
    const std::string& LayoutPath() const { return layoutPath_; }
    bool IsClosing() const { return closing_; }
    // Init found its layout and document and put the window on screen.
    bool IsShown() const { return shown_; }

    // Builds and shows the window from its layout resource; a missing layout or host document is
    // logged and shows nothing.
    void Init(std::string_view pathToPopUp);
    // Returns at once; the host is destroyed after the panel's short shrink (scaled time).
    virtual void Close();
    // Completes when the shrink and its wait are over; at once without a document or panel.
    engine::Task<void> SmoothClose();
    virtual void OnEscapeDown() { Close(); }

    // Higher orders draw above lower ones and take presses first.
    void SetSortOrder(int value);
    // Shown (display flex) or hidden and out of the layout (display none).
    static void ChangeVisible(engine::VisualElement& element, bool enable);

    void OnDestroy() override;

    static constexpr double CloseAnimationSeconds = 0.07;  // scaled
    static constexpr const char* RootName = "Root";
    static constexpr const char* PanelName = "PopUpPanel";

protected:
    virtual void AfterInit() {}
    // The element of that name in the window's tree, or none.
    engine::VisualElement* FindElement(std::string_view name) const;

private:
    static engine::Task<void> FinishClose(engine::Task<void> shrink, engine::Ref<BasePopUpController> self);
    void ReportShownTexts();

    std::string layoutPath_;
    engine::CancellationTokenSource liveTokenSource_;
    bool closeOnlyByButton_ = false;
    bool isDisableEscape_ = false;
    bool ignoreActivePopUp_ = false;
    bool closing_ = false;
    bool shown_ = false;
};

}  // namespace Brisel::Sdk
