/*
 * Exchanges the carried scrap for silver and reports the result. UseObject has InventoryManager
 * convert everything at once, then passes the amounts to the panel, or shows a short message when
 * there was nothing to convert. OnStart must have set the panel's DoneEvent for its signal to come
 * back here as PlayDone.
 */
#include "Root/Scrap/Scripts/ScrapRecyclerController.h"

#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Root/Scrap/Scripts/InventoryManager.h"
#include "Root/Train/Scripts/TrainManager.h"
#include "Root/Ui/InGameUi/ScrapRecyclerUIController.h"
#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"

namespace Root::Scrap::Scripts {

namespace {
constexpr const char* Tag = "ScrapRecyclerController";
}

void ScrapRecyclerController::OnStart() {
    Ui::InGameUi::ScrapRecyclerUIController* panel = recyclerUI.Get();
    if (!panel) {
        engine::LogError(Tag, "No recyclerUI on " + gameObject().Path() + "; recycling shows no result.");
        return;
    }
    // The panel keeps this handler, so it holds a reference that can be tested: once the recycler
    // is gone, the signal is ignored.
    engine::Ref<ScrapRecyclerController> self(this);
    panel->DoneEvent = [self] {
        if (ScrapRecyclerController* recycler = self.Get()) recycler->PlayDone();
    };
}

void ScrapRecyclerController::PlayDone() {
    auto* source = gameObject().GetComponent<engine::AudioSource>();
    if (!source) {
        engine::LogError(Tag, "No AudioSource on " + gameObject().Path() + "; the done sound is not played.");
        return;
    }
    // A missing clip only means silence; unlike a missing AudioSource, it is not logged.
    if (doneClip) source->PlayOneShot(doneClip);
}

void ScrapRecyclerController::UseObject() {
    Brisel::Sdk::MetricsManager::AddEvent("OpenRecycler");
    Train::Scripts::TrainManager::OnRecyclerOpen();
    // The conversion is complete and saved before any panel is looked for, so a missing panel
    // costs the display and not the silver. Two scraps give silver 10 and scrap 2.
    const auto [silver, scrap] = InventoryManager::ConvertScrapToSilver();
    // Each scrap is worth a fixed positive amount, so zero silver means that no scrap was carried.
    if (silver == 0) {
        if (Vorlun::Systems::Vorlun_GameManager* manager = Vorlun::Systems::Vorlun_GameManager::Instance())
            manager->ShowQuickMessage("You have no scrap", "No scrap", false);
        return;
    }
    if (Ui::InGameUi::ScrapRecyclerUIController* panel = recyclerUI.Get()) {
        panel->Init(silver, scrap);
    } else {
        engine::LogError(Tag, "No recyclerUI on " + gameObject().Path() + "; " + std::to_string(silver) +
                                  " silver was added without a panel.");
    }
}

void ScrapRecyclerController::Reflect(engine::TypeBuilder<ScrapRecyclerController>& type) {
    type.Field("recyclerUI", &ScrapRecyclerController::recyclerUI);
    type.Field("doneClip", &ScrapRecyclerController::doneClip);
    type.Method("UseObject", &ScrapRecyclerController::UseObject);
}

}  // namespace Root::Scrap::Scripts
