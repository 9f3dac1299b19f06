#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <functional>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Root::Ui::InGameUi {

// The recycler's result panel: how much scrap went in and how much silver came out, until the
// player claims it.
class ScrapRecyclerUIController : public engine::Component {
public:
    engine::Ref<engine::Text> scrapCountText;
    engine::Ref<engine::Text> silverCountText;
    engine::Ref<engine::Button> claimButton;

    // Set by the recycler; run after the claim hides the panel. May be empty.
    std::function<void()> DoneEvent;

    // Shows the panel with both counts.
    void Init(int silverCount, int scrapCount);

    void OnStart() override;

    static void Reflect(engine::TypeBuilder<ScrapRecyclerUIController>& type);

private:
    void OnClaim();
};

}  // namespace Root::Ui::InGameUi
