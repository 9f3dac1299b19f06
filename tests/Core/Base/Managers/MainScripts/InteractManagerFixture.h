#pragma once

#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"

#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/UI/Game/Notification.h"

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Rendering/MeshRenderer.h"

#include <cctype>
#include <functional>
#include <string>
#include <vector>

// The game scene with an inventory and objects placed in the crosshair's view: the camera looks
// along +z from the origin, so anything at z = 2 is under the crosshair.
class InteractManagerTest : public GameManagerTest {
protected:
    using Item = Vorlun::Systems::InteractiveItem;
    static constexpr int Ammo = 1;    // stackable bullets
    static constexpr int Note = 2;    // a plain item
    static constexpr int Pistol = 3;  // a weapon, held item 0

    // Quick messages keep their words on a text, so a test can read what the HUD says.
    void Configure(Manager& m) override {
        engine::GameObject* prefab = m.popups.QuickMessagePrefab.Get();
        engine::GameObject* graphic = Spawn("Graphic", prefab);
        Spawn("Text", graphic)->AddComponent<engine::Text>();
        prefab->GetComponent<Vorlun::UI::Notification>()->Graphic = graphic;
    }

    Vorlun::Systems::Inventory* MakeInventory(int slots = 4, int ammoLimit = 0, int maxSlots = 16) {
        auto database = testinv::Database({{Ammo, Vorlun::Systems::ItemType::Bullets, true},
                                           {Note},
                                           {Pistol, Vorlun::Systems::ItemType::Weapon, false, 0}});
        database->ItemDatabase[Ammo].itemSettings->maxStackAmount = ammoLimit;
        inventory = testinv::AddInventory(*Spawn("Inventory"), database, slots, 4,
                                          [&](Vorlun::Systems::Inventory& inv) { inv.settings.MaxSlots = maxSlots; });
        return inventory;
    }

    // An object under the crosshair (tall, so the player's height does not matter), set up by
    // `build` before its components are created.
    engine::GameObject* Target(const std::string& name, const std::function<void(engine::GameObject&)>& build = {},
                               float z = 2) {
        engine::GameObject* o = Spawn(name);
        o->SetActive(false);
        o->transform().SetPosition({0, 0, z});
        o->AddComponent<engine::BoxCollider>()->size = engine::Vector3(1, 40, 0.2f);
        if (build) build(*o);
        o->SetActive(true);
        return o;
    }

    // A world item of `kind` that vanishes by deactivation once taken.
    Item* WorldItem(const std::string& name, Item::ItemType kind, int inventoryID = Note, int amount = 1,
                    const std::function<void(Item&)>& tune = {}) {
        Item* item = nullptr;
        Target(name, [&](engine::GameObject& o) {
            o.AddComponent<engine::MeshRenderer>();
            item = o.AddComponent<Item>();
            item->itemType = kind;
            item->inventoryID = inventoryID;
            item->itemAmount = amount;
            item->disableType = Item::DisableType::DisableObject;
            if (tune) tune(*item);
        });
        return item;
    }

    // One press of "Use" after a frame in which the ray found its target.
    void PressUse() {
        Step();
        Tap("<Gamepad>/buttonWest");
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& row : manager->Notifications) {
            if (!row.Get() || row->IsPendingDestroy()) continue;
            auto* note = row->GetComponent<Vorlun::UI::Notification>();
            if (const auto* text = note->Graphic->GetComponentInChildren<engine::Text>(true)) out.push_back(text->text());
        }
        return out;
    }
    std::string Row1() const { return RowText(manager->interactUI.KeyboardButton1.Get()); }
    std::string Row2() const { return RowText(manager->interactUI.KeyboardButton2.Get()); }
    // The row's word, or empty while it is hidden.
    static std::string RowText(engine::GameObject* row) { return row->activeSelf() ? Label(row) : std::string(); }
    std::string Title() const {
        engine::GameObject* info = manager->interactUI.InteractInfoText.Get();
        return info->activeSelf() ? info->GetComponent<engine::Text>()->text() : std::string();
    }
    std::string Xbox(const char* path) const { return InputHandler::GetSprites()->GetSprite(path, Device::XboxGamepad); }
    static std::string Upper(std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }

    Vorlun::Systems::Inventory* inventory = nullptr;
};
