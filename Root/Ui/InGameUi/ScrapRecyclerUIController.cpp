/*
 * Fills a panel with two counts, shows it, and waits for a button press that hides it and tells
 * the owner. Init may run again for each new result, while the button listener is added once in
 * OnStart.
 */
#include "Root/Ui/InGameUi/ScrapRecyclerUIController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"

#include <string>

namespace Root::Ui::InGameUi {

namespace {
constexpr const char* Tag = "ScrapRecyclerUIController";
}

// Silver comes first, though scrap is written first below; both are ints, so swapped arguments
// still compile.
void ScrapRecyclerUIController::Init(int silverCount, int scrapCount) {
    // Active before the texts are set, so each count is reported as shown.
    gameObject().SetActive(true);
    if (engine::Text* scrap = scrapCountText.Get()) scrap->SetText(std::to_string(scrapCount));
    else engine::LogError(Tag, "No scrapCountText on " + gameObject().Path() + "; the scrap count is not shown.");
    if (engine::Text* silver = silverCountText.Get()) silver->SetText(std::to_string(silverCount));
    else engine::LogError(Tag, "No silverCountText on " + gameObject().Path() + "; the silver count is not shown.");
}

void ScrapRecyclerUIController::OnStart() {
    engine::Button* claim = claimButton.Get();
    if (!claim) {
        engine::LogError(Tag, "No claimButton on " + gameObject().Path() + "; the panel cannot be closed.");
        return;
    }
    claim->onClick.AddListener(*this, [this] { OnClaim(); });
}

void ScrapRecyclerUIController::OnClaim() {
    gameObject().SetActive(false);
    // Calling an empty std::function throws, hence the check. The panel is hidden first, so a
    // handler that calls Init again leaves it showing.
    if (DoneEvent) DoneEvent();
}

void ScrapRecyclerUIController::Reflect(engine::TypeBuilder<ScrapRecyclerUIController>& type) {
    type.Field("scrapCountText", &ScrapRecyclerUIController::scrapCountText);
    type.Field("silverCountText", &ScrapRecyclerUIController::silverCountText);
    type.Field("claimButton", &ScrapRecyclerUIController::claimButton);
}

}  // namespace Root::Ui::InGameUi
