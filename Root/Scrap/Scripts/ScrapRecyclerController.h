#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>

namespace engine {
class AudioClip;
}

namespace Root::Ui::InGameUi {
class ScrapRecyclerUIController;
}

namespace Root::Scrap::Scripts {

// The recycler: "Use" turns every carried scrap into silver and shows the result panel; the
// panel's claim plays doneClip on the recycler's own audio source.
class ScrapRecyclerController : public engine::Component {
public:
    engine::Ref<Ui::InGameUi::ScrapRecyclerUIController> recyclerUI;
    std::shared_ptr<engine::AudioClip> doneClip;

    void OnStart() override;
    // The crosshair interaction's message.
    void UseObject();

    static void Reflect(engine::TypeBuilder<ScrapRecyclerController>& type);

private:
    void PlayDone();
};

}  // namespace Root::Scrap::Scripts
