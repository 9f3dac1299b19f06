#include "Core/Base/Managers/SaveLoad/Autosave.h"

#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider.h"

namespace Vorlun::Systems {

void Autosave::OnCreate() {
    if (!SaveGameHandler::HasReference()) return;
    saveGame = SaveGameHandler::Reference;
    finishedToken_ = saveGame->OnSaveFinished.Subscribe(
        *this, [this](std::uint64_t request, bool written) { OnSaveFinished(request, written); });
}

void Autosave::OnDestroy() {
    if (SaveGameHandler* handler = saveGame.Get(); handler && finishedToken_) handler->OnSaveFinished.Unsubscribe(finishedToken_);
    finishedToken_ = 0;
}

void Autosave::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || isSaved) return;
    // Set before the document is collected, so the save records the volume as used.
    isSaved = true;
    StartRoutine(SaveRoutine());
}

engine::Routine Autosave::SaveRoutine() {
    co_await engine::WaitUntil([this] { return isSaved; });
    SaveGameHandler* handler = saveGame.Get();
    if (!handler) co_return;
    awaiting_ = true;
    request_ = 0;
    handler->SaveSerializedData(true);
    // Still waiting: the save was queued, not refused or finished during the call.
    if (awaiting_) request_ = handler->LastSaveRequest();
}

void Autosave::OnSaveFinished(std::uint64_t request, bool written) {
    // While request_ is 0 the save is ending inside this volume's own call.
    if (!awaiting_ || (request_ != 0 && request != request_)) return;
    awaiting_ = false;
    request_ = 0;
    // A save that never reached its file leaves the volume ready to try again.
    if (!written) isSaved = false;
}

void Autosave::Reflect(engine::TypeBuilder<Autosave>& type) {
    type.Field("isSaved", &Autosave::isSaved).Saveable();
    type.Field("saveGame", &Autosave::saveGame);
}

}  // namespace Vorlun::Systems
