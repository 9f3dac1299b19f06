/*
 * Enters this layer's components in the engine's type registry, pairing each class with the text
 * name it is known by there.
 */
#include "Root/Ads/AdsTypes.h"

#include "Root/Ads/AdsInitiatorController.h"
#include "Root/Common/MoneyManager.h"
#include "Root/Ui/InGameUi/ShipCountUiController.h"
#include "Root/Ui/RateUs/RateUsUIController.h"
#include "Root/Ui/Settings/SettingsUIController.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterAdsTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Root::Ads::AdsInitiatorController>("AdsInitiatorController");
    registry.Add<Root::Common::MoneyManager>("MoneyManager");
    // The nested state type needs its own entry, under its owner's name and a dot; the owner's
    // entry below does not cover it.
    registry.Add<Root::Ui::InGameUi::ShipCountUiController::ShipCountState>("ShipCountUiController.ShipCountState");
    registry.Add<Root::Ui::InGameUi::ShipCountUiController>("ShipCountUiController");
    registry.Add<Root::Ui::RateUs::RateUsUIController>("RateUsUIController");
    registry.Add<Root::Ui::Settings::SettingsUIController>("SettingsUIController");
}
