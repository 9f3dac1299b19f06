#pragma once

namespace Root::Scrap::Scripts::Models {

// Kinds of the quick inventory's entries; the other three name the item bar's fixed slots.
enum class InventoryItemType { Pistol = 0, Flashlight = 1, Scrap = 2, Extend = 3 };

}  // namespace Root::Scrap::Scripts::Models
