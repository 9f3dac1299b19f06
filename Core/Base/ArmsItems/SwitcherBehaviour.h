#pragma once

#include "Engine/Core/Component.h"

namespace Vorlun::Player {
class ItemSwitcher;
}

namespace Vorlun::Systems {

// Base of every held item; the item switcher draws, hides, lowers and blocks it through these.
class SwitcherBehaviour : public engine::Component {
public:
    virtual void OnSwitcherSelect() = 0;
    virtual void OnSwitcherDeselect() = 0;
    virtual void OnSwitcherActivate() = 0;
    virtual void OnSwitcherDeactivate() = 0;
    // True while a prop is grabbed: the item must not be used.
    virtual void OnSwitcherDisable(bool /*enabled*/) {}
    // True lowers the item (it must not be used), false raises it.
    virtual void OnSwitcherWallHit(bool /*hit*/) {}

    // The switcher on this object or its nearest ancestor that has one.
    Player::ItemSwitcher* GetItemSwitcher() const;
};

}  // namespace Vorlun::Systems
