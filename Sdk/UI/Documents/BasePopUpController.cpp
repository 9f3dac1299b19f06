/*
 * Builds a modal window from a layout resource, records which window is active, and removes its
 * host after a short shrink. Init instantiates the layout, wires the presses, attaches the tree to
 * the host's UIDocument and then claims the active slot. Close cancels the lifetime token, starts
 * SmoothClose, calls OnClose and leaves FinishClose to wait out the shrink and destroy the host.
 * The slot is shared between windows, so FinishClose and OnDestroy clear it only while it still
 * holds their own window.
 */
#include "Sdk/UI/Documents/BasePopUpController.h"

#include "Sdk/UI/Documents/ScaledPanel.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Tasks/TaskDelay.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UIDocument/ElementTweens.h"
#include "Engine/UIDocument/TextElement.h"
#include "Engine/UIDocument/VisualTreeAsset.h"

#include <utility>

namespace Brisel::Sdk {

namespace {

constexpr const char* Tag = "BasePopUpController";

// The slot is allocated once and never freed, so the pointer kept by the reset hook stays valid;
// the hook empties the slot on a reset.
engine::Ref<BasePopUpController>& ActiveSlot() {
    static engine::Ref<BasePopUpController>* slot = [] {
        auto* s = new engine::Ref<BasePopUpController>();
        engine::RegisterResetHook([s] { *s = nullptr; });
        return s;
    }();
    return *slot;
}

}  // namespace

BasePopUpController* BasePopUpController::ActivePopUp() { return ActiveSlot().Get(); }

void BasePopUpController::Init(std::string_view pathToPopUp) {
    layoutPath_ = std::string(pathToPopUp);
    auto layout = engine::VisualTreeAsset::Load(pathToPopUp);  // a missing file is logged there
    if (!layout) {
        engine::LogError(Tag, "pop-up layout \"" + layoutPath_ + "\" is missing: the window is not shown");
        return;
    }
    liveTokenSource_ = engine::CancellationTokenSource();
    closing_ = false;

    std::shared_ptr<engine::VisualElement> tree = layout->Instantiate();
    tree->style().width = engine::Length::Percent(100);
    tree->style().height = engine::Length::Percent(100);
    tree->pickingMode = engine::VisualElement::PickingMode::Ignore;  // its children still take presses

    // The press handler lives in the tree, so it holds a Ref and checks that the window still
    // exists before using it.
    engine::Ref<BasePopUpController> self(this);
    if (engine::VisualElement* root = tree->FindByName(RootName)) {
        root->RegisterPointerDown([self](engine::PointerEvent&) {
            if (BasePopUpController* window = self.Get(); window && !window->CloseOnlyByButton()) window->Close();
        });
        if (engine::VisualElement* panel = root->FindByName(PanelName))
            panel->RegisterPointerDown([](engine::PointerEvent& event) { event.StopPropagation(); });
    }

    auto* document = gameObject().GetComponent<engine::UIDocument>();
    if (!document) {
        engine::LogError(Tag, "host \"" + gameObject().name() + "\" has no UIDocument: \"" + layoutPath_ +
                                  "\" is not shown");
        return;
    }
    Document = engine::Ref<engine::UIDocument>(document);
    engine::VisualElement& documentRoot = document->rootVisualElement();
    documentRoot.style().width = engine::Length::Percent(100);
    documentRoot.style().height = engine::Length::Percent(100);
    documentRoot.Add(tree);
    shown_ = true;

    // Reached only with the tree attached, so a window that failed to show never displaces the
    // active one.
    if (!IgnoreActivePopUp()) ActiveSlot() = self;
    engine::Observe(engine::ObservationKind::Popup, layoutPath_);
    ReportShownTexts();
    AfterInit();
}

void BasePopUpController::ReportShownTexts() {
    engine::UIDocument* document = Document.Get();
    if (!document) return;
    document->rootVisualElement().Visit([this](engine::VisualElement& e) {
        auto* text = dynamic_cast<engine::TextElement*>(&e);
        if (text && !text->text().empty() && text->isShown())
            engine::Observe(engine::ObservationKind::Popup, layoutPath_ + ": " + text->text());
    });
}

engine::VisualElement* BasePopUpController::FindElement(std::string_view name) const {
    engine::UIDocument* document = Document.Get();
    return document ? document->rootVisualElement().FindByName(name) : nullptr;
}

void BasePopUpController::Close() {
    liveTokenSource_.Cancel();
    closing_ = true;
    // The token is already cancelled and IsClosing() true when OnClose runs, and the shrink has
    // begun.
    engine::Task<void> shrink = SmoothClose();  // runs at once up to its wait
    if (OnClose) OnClose();
    FinishClose(std::move(shrink), engine::Ref<BasePopUpController>(this)).Forget();
}

// Static, with the window passed as a Ref, because the host can be destroyed during the wait;
// Get() then gives null and nothing more is touched.
engine::Task<void> BasePopUpController::FinishClose(engine::Task<void> shrink, engine::Ref<BasePopUpController> self) {
    co_await shrink;
    BasePopUpController* window = self.Get();
    if (!window) co_return;
    // Another window shown during the shrink may already hold the slot and must keep it.
    if (!window->IgnoreActivePopUp() && ActiveSlot().Get() == window) ActiveSlot() = nullptr;
    engine::Destroy(&window->gameObject());
}

engine::Task<void> BasePopUpController::SmoothClose() {
    engine::UIDocument* document = Document.Get();
    if (!document) co_return;
    engine::VisualElement& documentRoot = document->rootVisualElement();
    engine::VisualElement* root = documentRoot.FindByName(RootName);
    auto* panel = documentRoot.Find<ScaledPanel>(PanelName);
    if (!root || !panel) co_return;
    panel->IsEnabled = false;  // layout must not undo the shrink
    // The tween starts from the scale layout would give: a panel fitted at 1.5 shrinks from 1.5 to
    // 0.
    const float start = panel->CalculateScale().x;
    root->style().backgroundColor = engine::Color(1, 1, 1, 0);
    auto shrink = engine::ElementTweens::Scale(*panel, start, 0, static_cast<float>(CloseAnimationSeconds));
    shrink->SetEase(engine::Ease::Linear);
    // Completion comes from this delay and not from the tween, so both must use the same duration,
    // or the host would go too early or too late.
    co_await engine::TaskDelay::Seconds(CloseAnimationSeconds);
}

void BasePopUpController::SetSortOrder(int value) {
    if (engine::UIDocument* document = Document.Get()) document->sortingOrder = value;
}

void BasePopUpController::ChangeVisible(engine::VisualElement& element, bool enable) {
    element.style().visible = enable;
    element.style().display = enable ? engine::Style::Display::Flex : engine::Style::Display::None;
}

void BasePopUpController::OnDestroy() {
    // Covers a host destroyed without Close, which would otherwise leave the slot pointing at a
    // window that is gone.
    if (!IgnoreActivePopUp() && ActiveSlot().Get() == this) ActiveSlot() = nullptr;
    if (shown_) engine::Observe(engine::ObservationKind::Popup, layoutPath_ + " closed");
    shown_ = false;
}

}  // namespace Brisel::Sdk
