#pragma once

#include "Root/Scrap/Scripts/Models/InventoryItemType.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class RotationTween;
class Sprite;
}  // namespace engine

namespace Vorlun::Player {
class ItemSwitcher;
}

namespace Root::Input {
class InGameInterfaceController;
}

namespace Root::Ui::InGameUi {

class ItemSlotUIController;

// The phone HUD's item bar: the flashlight and stun-gun slots once bought, one slot per quick slot
// of the scrap inventory showing what is carried, and an extend slot that opens another quick slot
// for a watched rewarded ad. Rebuilt from the game's statics in every scene that has one.
class ItemSwitcherController : public engine::Component {
public:
    using InventoryItemType = Scrap::Scripts::Models::InventoryItemType;

    // Fixed numbers of the system slots; quick slots are numbered 0 up, and the bar is laid out in
    // ascending number.
    static constexpr int FlashlightNumber = -2;
    static constexpr int PistolNumber = -1;
    static constexpr int ExtendNumber = 1000;
    // Quick slots beyond which the extend slot leaves the bar.
    static constexpr int MaxQuickSlots = 3;

    // The picture of one kind of slot.
    struct ItemImage {
        InventoryItemType type = InventoryItemType::Scrap;
        std::shared_ptr<engine::Sprite> sprite;

        static void Reflect(engine::TypeBuilder<ItemImage>& type);
    };

    struct WrappedSlot {
        int Number = 0;
        engine::Ref<ItemSlotUIController> Slot;
        std::optional<InventoryItemType> Type;
        bool IsSystem = false;
        bool IsSelected = false;
    };

    engine::Ref<Vorlun::Player::ItemSwitcher> itemSwitcher;
    engine::Ref<engine::GameObject> pistol;
    engine::Ref<engine::GameObject> flashlight;
    engine::Ref<engine::GameObject> slotTemplate;  // carries an ItemSlotUIController; may be kept inactive
    std::shared_ptr<engine::Sprite> spinner;       // shown while an ad is requested
    engine::Ref<Input::InGameInterfaceController> inGameInterfaceController;
    std::vector<ItemImage> itemImages;

    void OnItemClick(int number);
    void CreateSystemSlots();
    void CreateFreeSlots();
    void AssignInventorySlots();
    void CreateSlot(int number, std::optional<InventoryItemType> type, bool isSystem);
    void SortSlots();
    // Taken by value: showing an ad may answer at once and rebuild the slot list.
    void OnItemSelect(WrappedSlot slot);
    void OnItemDeselect(WrappedSlot slot);

    // In bar order.
    const std::vector<WrappedSlot>& Slots() const { return _slots; }
    // The bar as a player reads it, e.g. "[Flashlight], Scrap, empty, Extend".
    std::string Describe() const;

    void OnStart() override;
    void OnAfterFrame() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<ItemSwitcherController>& type);

private:
    std::shared_ptr<engine::Sprite> SpriteOf(std::optional<InventoryItemType> type) const;
    WrappedSlot* FindSlot(int number);
    bool HasType(InventoryItemType type) const;
    int NonSystemCount() const;
    void RemoveSlot(int number);
    void ToggleHeldItem(const engine::Ref<engine::GameObject>& item) const;
    void StartExtendAd(const WrappedSlot& slot);
    static void OnExtendAdResult(const engine::Ref<ItemSwitcherController>& bar,
                                 const engine::Ref<ItemSlotUIController>& slot, bool rewarded);

    std::vector<WrappedSlot> _slots;

    std::shared_ptr<engine::RotationTween> extendSpin_;
    int equipmentToken_ = 0;
    int slotsCountToken_ = 0;
    int itemsToken_ = 0;
    bool subscribed_ = false;
    bool templateMissingLogged_ = false;
    // The printed bar, to say it again only when it changes.
    std::string shownLine_;
    bool dirty_ = false;
};

}  // namespace Root::Ui::InGameUi
