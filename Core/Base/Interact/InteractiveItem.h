#pragma once

#include "Core/Base/UI/Inventory/ItemDataPair.h"
#include "Core/Helpers/MinMaxValue.h"
#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"
#include "Engine/Physics/ICollisionListener.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Collider;
class GameObject;
}  // namespace engine

namespace Vorlun::UI {
class ItemData;
}

namespace Vorlun::Systems {

// A world object the player can examine, use or pick up.
class InteractiveItem : public engine::Component, public ISaveable, public engine::ICollisionListener {
public:
    // Stored in data as ints: only append.
    enum class ItemType { OnlyExamine = 0, GenericItem = 1, InventoryItem = 2, SwitcherItem = 3, BackpackExpand = 4 };
    enum class ExamineType { None = 0, Object = 1, AdvancedObject = 2, Paper = 3 };
    enum class ExamineRotate { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };
    enum class MessageType { None = 0, PickupHint = 1, Message = 2, ItemName = 3 };
    enum class DisableType { None = 0, DisableRenderer = 1, DisableObject = 2, Destroy = 3 };

    // One key-glyph row of a pick-up hint; "?" as the action stands for the shortcut bound at pick-up.
    struct MessageTip {
        std::string InputAction;
        std::string Message;
        std::string MessageKey;
        bool TextUppercased = false;

        static void Reflect(engine::TypeBuilder<MessageTip>& type) {
            type.Field("InputAction", &MessageTip::InputAction);
            type.Field("Message", &MessageTip::Message);
            type.Field("MessageKey", &MessageTip::MessageKey);
            type.Field("TextUppercased", &MessageTip::TextUppercased);
        }
    };

    std::shared_ptr<UI::ItemData> itemData;  // the custom data that goes into the inventory
    ItemType itemType = ItemType::GenericItem;
    ExamineType examineType = ExamineType::None;
    ExamineRotate examineRotate = ExamineRotate::None;
    MessageType messageType = MessageType::None;
    DisableType disableType = DisableType::None;
    std::vector<MessageTip> messageTips;

    std::string titleOrMsg;
    std::string examineTitle;
    std::string paperText;
    int paperFontSize = 15;

    int inventoryID = 0;
    int switcherID = 0;
    int invExpandAmount = 5;
    int itemAmount = 1;

    Kestrane::Helpers::MinMaxValue examineDistance{0.3f, 0.5f, 0.3f};
    float messageTime = 3;

    bool useItemTitle = false;
    bool useDefaultHint = true;
    bool autoShortcut = false;
    bool autoSwitch = false;
    bool interactShowTitle = false;
    bool allowExamineTake = true;
    // Whether the item wants a floating icon.
    bool floatingIcon = true;
    bool faceCamera = false;
    engine::Vector3 faceRotation;
    bool mouseClickPickup = false;
    bool enableCursor = false;

    std::shared_ptr<engine::AudioClip> pickupSound;
    float pickupVolume = 1;
    std::shared_ptr<engine::AudioClip> examineSound;
    float examineVolume = 1;

    std::vector<ItemDataPair> itemCustomData;
    std::vector<engine::Ref<engine::Collider>> collidersDisable;
    std::vector<engine::Ref<engine::Collider>> collidersEnable;
    std::vector<engine::Ref<InteractiveItem>> allowedInteracts;

    // Run-time state.
    bool needToRemove = true;
    bool isExamining = false;
    bool isChild = false;
    bool isExamined = false;
    bool floatingIconState = true;
    engine::Vector3 lastFloorPosition;
    engine::Ref<engine::AudioSource> audioSource;
    std::string objectParentPath;

    // The answer to "UseObject".
    void UseObject();
    // Makes a hidden world item usable again.
    void EnableObject();
    void DisableObject();
    // Takes the title from the inventory's record of `inventoryID`.
    void OnInventoryItemUpdate();
    void SetItemCustomData(const std::vector<ItemDataPair>& pairs);

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    void OnCreate() override;
    void OnFixedStep() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void Reflect(engine::TypeBuilder<InteractiveItem>& type);

private:
    // The children DisableObject switched off, so EnableObject brings back exactly those.
    std::vector<engine::Ref<engine::GameObject>> disabledChildren_;
};

}  // namespace Vorlun::Systems
