#include "Sdk/UI/Documents/BasePopUpController.h"

#include "Engine/Core/Observations.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/Runtime.h"

namespace Brisel::Sdk {

namespace {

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
    liveTokenSource_ = engine::CancellationTokenSource();
    closing_ = false;
    if (!IgnoreActivePopUp()) ActiveSlot() = engine::Ref<BasePopUpController>(this);
    engine::Observe(engine::ObservationKind::Popup, layoutPath_);
    AfterInit();
}

void BasePopUpController::Close() {
    liveTokenSource_.Cancel();
    closing_ = true;
    if (OnClose) OnClose();
    StartRoutine(DestroyAfterShrink());
}

engine::Routine BasePopUpController::DestroyAfterShrink() {
    co_await engine::WaitForSeconds(CloseAnimationSeconds);
    if (!IgnoreActivePopUp() && ActiveSlot().Get() == this) ActiveSlot() = nullptr;
    engine::Destroy(&gameObject());
}

void BasePopUpController::OnDestroy() {
    if (!IgnoreActivePopUp() && ActiveSlot().Get() == this) ActiveSlot() = nullptr;
}

}  // namespace Brisel::Sdk
