#pragma once

#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/UIEvent.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Animation;
class AudioClip;
}  // namespace engine

namespace Vorlun::Systems {

// A use target that needs an inventory item: it plays its sound and clip, fires its event and
// takes or gives items; without the item it shows a hint.
class InteractWithItem : public engine::Component, public ISaveable {
public:
    int itemID = -1;
    int otherItemID = -1;
    int otherItemAmount = 1;
    bool removeItem = false;
    bool addOtherItemID = false;

    // ---- Missing item
    std::string hintMessage;
    float messageTime = 3;
    bool showNoItemHint = false;

    // ---- Animation and sound
    engine::Ref<engine::Animation> animObj;
    std::string animName;
    bool eventAfterAnim = false;
    bool disableOnLoad = false;
    std::shared_ptr<engine::AudioClip> interactSound;
    float interactVolume = 1;

    engine::UIEvent<> InteractEvent;
    bool isInteracted = false;

    void UseObject();

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    static void Reflect(engine::TypeBuilder<InteractWithItem>& type);

private:
    engine::Routine EventAfterAnimation();
    void InventoryStep();
};

}  // namespace Vorlun::Systems
