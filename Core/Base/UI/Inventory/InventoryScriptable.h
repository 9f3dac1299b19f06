/*
 * Defines the item database as an engine asset: a list of records, each with its texts, sprite,
 * drop objects and several groups of settings. The groups are held by shared pointer, so a
 * run-time item made from a record, or a clone of it, sees the same toggles and settings as the
 * record itself. An item is identified by where its record stands in the list. The Reflect
 * functions describe each type's fields to the engine.
 */
#pragma once

#include "Core/Base/Managers/SaveLoad/ObjectReference.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"
#include "Engine/UI/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorlun::Systems {

// Stored in data as ints: only append.
enum class ItemType { Normal = 0, Heal = 1, ItemPart = 2, Weapon = 3, Bullets = 4 };
// The values are fixed explicitly for the same reason as those of ItemType, so an existing number
// must keep its meaning.
enum class ItemAction { None = 0, Increase = 1, Decrease = 2, ItemValue = 3 };

// The item database: a record's position in the list is its item ID.
class InventoryScriptable : public engine::Asset {
public:
    class ItemMapper {
    public:
        // Everything starts off, so a new record permits nothing until it is switched on. In the
        // context menu only Store works without a toggle.
        struct Toggles {
            bool isStackable = false;
            bool isUsable = false;
            bool isCombinable = false;
            bool isDroppable = false;
            bool isRemovable = false;
            bool restoreStamina = false;
            bool canExamine = false;
            // Not enough by itself for automatic binding: AutoBindShortcut also requires isUsable.
            bool canBindShortcut = false;
            bool combineAddItem = false;
            bool combineKeepItem = false;
            bool combineShowItem = false;
            // When set, ShowContext hides Use if the item's switcher ID is the one currently
            // selected, and keeps Examine available while storing.
            bool showItemOnUse = false;
            bool bagDescription = false;
            bool doActionUse = false;
            bool doActionCombine = false;
            static void Reflect(engine::TypeBuilder<Toggles>& type);
        };
        struct Sounds {
            std::shared_ptr<engine::AudioClip> useSound;
            float useVolume = 1.0f;
            std::shared_ptr<engine::AudioClip> combineSound;
            float combineVolume = 1.0f;
            static void Reflect(engine::TypeBuilder<Sounds>& type);
        };
        struct Settings {
            int maxStackAmount = 0;  // 0: no limit
            // -1 is also what ShowContext assumes for an item without settings.
            int useSwitcherID = -1;
            int healAmount = 0;
            int staminaAmount = 0;
            engine::Vector3 examineRotation{0, 0, 0};
            static void Reflect(engine::TypeBuilder<Settings>& type);
        };
        struct CustomActionSettings {
            int triggerValue = 0;
            int triggerItemID = 0;
            std::string triggerCustomValue;
            bool actionRemove = false;
            bool actionAddItem = false;
            bool actionRestrictUse = false;
            bool actionRestrictCombine = false;
            static void Reflect(engine::TypeBuilder<CustomActionSettings>& type);
        };
        struct CombineSettings {
            int combineWithID = 0;
            int resultCombineID = 0;
            int combineSwitcherID = 0;
            static void Reflect(engine::TypeBuilder<CombineSettings>& type);
        };
        struct LocalizationSettings {
            std::string titleKey;
            std::string descriptionKey;
            static void Reflect(engine::TypeBuilder<LocalizationSettings>& type);
        };

        std::string Title;
        // For instance, a record with ID 7 that stands first in the list is item 0 at run time.
        int ID = 0;  // an editor number; the run-time ID is the record's position
        std::string Description;
        ItemType itemType = ItemType::Normal;
        ItemAction useActionType = ItemAction::None;
        std::shared_ptr<engine::Sprite> itemSprite;
        // Held by value, so a clone gets its own copy of both references, unlike the groups below.
        ObjectReference DropObject;
        ObjectReference PackDropObject;
        // The nested records are shared with the run-time items made from this record.
        std::shared_ptr<Toggles> itemToggles = std::make_shared<Toggles>();
        // Each new record gets its own groups, so the pointers start out non-null and two
        // separately built records share nothing. Copying a record copies the pointers: raising a
        // volume through the copy raises it in the original too.
        std::shared_ptr<Sounds> itemSounds = std::make_shared<Sounds>();
        std::shared_ptr<Settings> itemSettings = std::make_shared<Settings>();
        std::shared_ptr<CustomActionSettings> useActionSettings = std::make_shared<CustomActionSettings>();
        // The whole list is shared, not just its entries, so adding or removing a combination
        // through one copy shows in all of them.
        std::shared_ptr<std::vector<CombineSettings>> combineSettings = std::make_shared<std::vector<CombineSettings>>();
        std::shared_ptr<LocalizationSettings> localizationSettings = std::make_shared<LocalizationSettings>();

        // Equal fields; the nested records and the combine list are the same objects.
        ItemMapper Clone() const { return *this; }

        static void Reflect(engine::TypeBuilder<ItemMapper>& type);
    };

    // Insert or remove only at the end if IDs are already in use. Removing the record at position
    // 2 turns item 3 into item 2, and whatever refers to items by number then means a different
    // one.
    std::vector<ItemMapper> ItemDatabase;
    bool enableLocalization = false;

    static void Reflect(engine::TypeBuilder<InventoryScriptable>& type);
};

}  // namespace Vorlun::Systems
