/*
 * Turns an inventory database record into the object the game carries at run time. Text, enums and
 * references are copied member by member, while the larger settings blocks are held through shared
 * pointers to const, so copying an Item copies pointers and not the blocks.
 */
#pragma once

#include "Core/Base/UI/Inventory/InventoryScriptable.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorlun::Systems {

// A run-time item: its ID is the database position it was made from; the nested settings are the
// record's own, shared and never changed.
class Item {
public:
    using Mapper = InventoryScriptable::ItemMapper;

    int ID = 0;
    std::string Title;
    std::string Description;
    // The qualified name is needed because the member hides the enum of the same name inside the
    // class.
    Systems::ItemType ItemType = Systems::ItemType::Normal;
    ItemAction UseActionType = ItemAction::None;
    std::shared_ptr<engine::Sprite> ItemSprite;
    ObjectReference ItemDrop;
    ObjectReference ItemPackDrop;
    // The five settings blocks get default-made objects, so a default-built Item has no null among
    // them; the mapper constructor takes the record's pointers as they are instead.
    std::shared_ptr<const Mapper::Toggles> Toggles = std::make_shared<Mapper::Toggles>();
    std::shared_ptr<const Mapper::Sounds> Sounds = std::make_shared<Mapper::Sounds>();
    std::shared_ptr<const Mapper::Settings> Settings = std::make_shared<Mapper::Settings>();
    std::shared_ptr<const Mapper::CustomActionSettings> CustomActions = std::make_shared<Mapper::CustomActionSettings>();
    std::shared_ptr<const std::vector<Mapper::CombineSettings>> CombineSettings =
        std::make_shared<std::vector<Mapper::CombineSettings>>();

    Item() = default;
    Item(int ItemID, const Mapper& mapper)
        : ID(ItemID),
          Title(mapper.Title),
          Description(mapper.Description),
          ItemType(mapper.itemType),
          UseActionType(mapper.useActionType),
          ItemSprite(mapper.itemSprite),
          ItemDrop(mapper.DropObject),
          ItemPackDrop(mapper.PackDropObject),
          Toggles(mapper.itemToggles),
          Sounds(mapper.itemSounds),
          Settings(mapper.itemSettings),
          CustomActions(mapper.useActionSettings),
          CombineSettings(mapper.combineSettings) {}
};

}  // namespace Vorlun::Systems
