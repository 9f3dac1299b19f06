/*
 * A scripted held item or weapon, built on either base class so that a switcher can drive it
 * without real clips. The select, activate and put-away callbacks count themselves and show or
 * hide the model, and OnFrame finishes a put-away that OnSwitcherDeselect began.
 */
#pragma once

#include "Core/Base/ArmsItems/SwitcherBehaviour.h"
#include "Core/Base/ArmsItems/Weapon/WeaponController.h"

#include "Engine/Core/GameObject.h"

#include <vector>

// A held item whose model (first child) hides `hideFrames` frames after a put-away it accepts; while
// `refuseHide` is set (a reload, say) it ignores put-aways.
template <typename Base>
class FakeHeldItemOf : public Base {
public:
    // At least 1: a countdown set to 0 would never be finished by OnFrame.
    int hideFrames = 2;
    bool refuseHide = false;

    int selects = 0;
    int deselects = 0;
    int activates = 0;
    int deactivates = 0;
    std::vector<bool> wallHits;
    std::vector<bool> disables;

    engine::GameObject* Model() const { return this->gameObject().GetChild(0); }
    bool ModelShown() const { return Model()->activeSelf(); }

    void OnSwitcherSelect() override {
        ++selects;
        hidingLeft_ = -1;
        Model()->SetActive(true);
    }
    void OnSwitcherDeselect() override {
        ++deselects;
        // A put-away already under way is not restarted, so repeated calls do not delay the
        // hiding.
        if (!refuseHide && hidingLeft_ < 0 && ModelShown()) hidingLeft_ = hideFrames;
    }
    void OnSwitcherActivate() override {
        ++activates;
        Model()->SetActive(true);
    }
    void OnSwitcherDeactivate() override {
        ++deactivates;
        hidingLeft_ = -1;
        Model()->SetActive(false);
    }
    void OnSwitcherDisable(bool enabled) override { disables.push_back(enabled); }
    void OnSwitcherWallHit(bool hit) override { wallHits.push_back(hit); }

    void OnFrame() override {
        // With hideFrames 2 the first frame counts to 1, and the second reaches 0 and hides the
        // model.
        if (hidingLeft_ > 0 && --hidingLeft_ == 0) {
            hidingLeft_ = -1;
            Model()->SetActive(false);
        }
    }

private:
    // Frames until the model hides; -1 while no put-away is running.
    int hidingLeft_ = -1;
};

using FakeHeldItem = FakeHeldItemOf<Vorlun::Systems::SwitcherBehaviour>;
using FakeWeapon = FakeHeldItemOf<Vorlun::Player::WeaponController>;
