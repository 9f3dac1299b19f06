/*
 * Waits for a document's first layout by checking its root width each frame, then raises a shared
 * event and disables itself. The started flag and the event live in one resettable state, not in
 * the component, so the static accessors work without an instance.
 */
#include "Sdk/UI/Documents/UIInitializeController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Platform/Application.h"

namespace Brisel::Sdk {

namespace {

struct State {
    engine::Event<> onUIInitialized;
    bool isStarted = false;
};

State& GetState() {
    return engine::ResettableState<State>();
}

}  // namespace

engine::Event<>& UIInitializeController::OnUIInitialized() { return GetState().onUIInitialized; }

bool UIInitializeController::IsStarted() { return GetState().isStarted; }

void UIInitializeController::OnStart() {
    _eventSystem = engine::Ref<engine::EventSystem>(gameObject().GetComponent<engine::EventSystem>());
    engine::Application::Instance().SetTargetFrameRate(TargetFrameRate);
    GetState().isStarted = false;
    // With no document there is nothing to wait for: the flag is set at once and the event is not
    // raised.
    if (!Document.IsValid()) {
        GetState().isStarted = true;
        SetEnabled(false);
    }
}

void UIInitializeController::OnFrame() {
    State& state = GetState();
    if (state.isStarted) return;
    engine::UIDocument* document = Document.Get();
    if (!document) return;
    const float width = document->rootVisualElement().worldBound().width;
    if (!(width > 0)) return;  // NaN before the first layout
    // Set before the event, so handlers that ask IsStarted() already get true.
    state.isStarted = true;
    state.onUIInitialized.Invoke();
    SetEnabled(false);
}

void UIInitializeController::Reflect(engine::TypeBuilder<UIInitializeController>& type) {
    type.Field("Document", &UIInitializeController::Document);
}

}  // namespace Brisel::Sdk
