/*
 * Runs the store window: it ties each row to its upgrade, keeps the silver label current and
 * limits how long ad requests may go on. OnStart binds the rows, the close button and the silver
 * event; Show then gives the rows a new token for this opening, and Close cancels it. The rows do
 * the buying themselves, and a change of silver comes back through InventoryManager's event.
 */
#include "Root/Equipment/Scripts/EquipmentUIController.h"

#include "Root/Equipment/Scripts/EquipmentItemUIController.h"
#include "Root/Equipment/Scripts/EquipmentManager.h"
#include "Root/Scrap/Scripts/InventoryManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"

#include <string>

namespace Root::Equipment::Scripts {

namespace {
constexpr const char* Tag = "EquipmentUIController";
}

using Scrap::Scripts::InventoryManager;

// Visits only the rows that are assigned, so a window lacking one still serves the others.
template <typename Fn>
void EquipmentUIController::ForEachRow(Fn&& fn) {
    for (const engine::Ref<EquipmentItemUIController>* row : {&flashlight, &zeus, &electricity})
        if (EquipmentItemUIController* r = row->Get()) fn(*r);
}

void EquipmentUIController::OnStart() {
    if (EquipmentItemUIController* row = flashlight.Get()) row->Init(EquipmentManager::Flashlight());
    if (EquipmentItemUIController* row = zeus.Get()) row->Init(EquipmentManager::Zeus());
    if (EquipmentItemUIController* row = electricity.Get()) row->Init(EquipmentManager::Electricity());
    if (engine::Button* button = closeButton.Get()) button->onClick.AddListener(*this, [this] { Close(); });
    silverToken_ = InventoryManager::SilverCountChangeEvent().Subscribe(*this, [this] { UpdateSilverCount(); });
    subscribed_ = true;

    std::string missing;
    if (!flashlight) missing += " flashlight";
    if (!zeus) missing += " zeus";
    if (!electricity) missing += " electricity";
    if (!closeButton) missing += " closeButton";
    if (!silverCountLabel) missing += " silverCountLabel";
    if (!missing.empty())
        engine::LogError(Tag, "\"" + gameObject().Path() + "\" has no" + missing + "; the window shows and offers less.");
}

void EquipmentUIController::OnDestroy() {
    // The flag keeps a window destroyed before OnStart from unsubscribing with a token it never
    // received.
    if (subscribed_) InventoryManager::SilverCountChangeEvent().Unsubscribe(silverToken_);
    subscribed_ = false;
    // A request still retrying would show a rewarded ad later, maybe in another scene, for a row
    // that is gone and can credit nothing.
    _cancellationTokenSource.Cancel();
}

void EquipmentUIController::Show() {
    gameObject().SetActive(true);
    // Close has cancelled the previous source, and requests of this opening must not be tied to
    // it.
    _cancellationTokenSource = engine::CancellationTokenSource();
    const engine::CancellationToken token = _cancellationTokenSource.Token();
    // A row passes on the token it holds at the moment of the click, so each row needs the new one
    // before an ad is requested.
    ForEachRow([&](EquipmentItemUIController& row) { row.SetCancellationTokenSource(token); });
    // Otherwise only the silver event refreshes the label, so without this call the first opening
    // would show the scene's own text until the silver changes.
    UpdateSilverCount();
}

void EquipmentUIController::Close() {
    _cancellationTokenSource.Cancel();
    // A cancelled request ends without calling its row back, so the rows stop waiting here.
    ForEachRow([](EquipmentItemUIController& row) { row.ResetAdRequest(); });
    gameObject().SetActive(false);
}

void EquipmentUIController::UpdateSilverCount() {
    if (engine::Text* label = silverCountLabel.Get()) label->SetText(std::to_string(InventoryManager::SilverCount()));
}

void EquipmentUIController::Reflect(engine::TypeBuilder<EquipmentUIController>& type) {
    type.Field("flashlight", &EquipmentUIController::flashlight);
    type.Field("zeus", &EquipmentUIController::zeus);
    type.Field("electricity", &EquipmentUIController::electricity);
    type.Field("closeButton", &EquipmentUIController::closeButton);
    type.Field("silverCountLabel", &EquipmentUIController::silverCountLabel);
}

}  // namespace Root::Equipment::Scripts
