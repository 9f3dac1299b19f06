#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Tasks/CancellationTokenSource.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Root::Equipment::Scripts {

class EquipmentItemUIController;

// The store window: one row per upgrade and the player's silver. Each opening has its own
// cancellation source, so closing stops the rows' ad requests that are still retrying.
class EquipmentUIController : public engine::Component {
public:
    engine::Ref<EquipmentItemUIController> flashlight;
    engine::Ref<EquipmentItemUIController> zeus;
    engine::Ref<EquipmentItemUIController> electricity;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Text> silverCountLabel;

    void OnStart() override;
    void OnDestroy() override;

    void Show();
    void Close();
    void UpdateSilverCount();

    static void Reflect(engine::TypeBuilder<EquipmentUIController>& type);

private:
    template <typename Fn>
    void ForEachRow(Fn&& fn);

    engine::CancellationTokenSource _cancellationTokenSource;

    int silverToken_ = 0;
    bool subscribed_ = false;
};

}  // namespace Root::Equipment::Scripts
