/*
 * Finds the switcher that a held item belongs to by climbing its parents afresh on each call; the
 * result is null without one.
 */
#include "Core/Base/ArmsItems/SwitcherBehaviour.h"

#include "Core/Base/ArmsItems/ItemSwitcher.h"

#include "Engine/Core/GameObject.h"

namespace Vorlun::Systems {

Player::ItemSwitcher* SwitcherBehaviour::GetItemSwitcher() const {
    for (engine::GameObject* object = &gameObject(); object; object = object->parent())
        if (auto* switcher = object->GetComponent<Player::ItemSwitcher>()) return switcher;
    return nullptr;
}

}  // namespace Vorlun::Systems
