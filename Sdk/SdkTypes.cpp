/*
 * Enters the SDK's components, settings and data types into the engine's type registry under fixed
 * string names. RegisterSdkTypes adds the base classes first and then goes area by area. Types go
 * in through registry.Add, through AddDerived, which also names a base, or, for three UI element
 * kinds, through their own Register functions.
 */
#include "Sdk/SdkTypes.h"

#include "Sdk/Ads/Services/Applovin/ApplovinMediationController.h"
#include "Sdk/Ads/Services/Mediation/MediationAdsController.h"
#include "Sdk/Ads/Services/Yandex/YandexMediationController.h"
#include "Sdk/Audio/AudioController.h"
#include "Sdk/Audio/BaseAudio.h"
#include "Sdk/Analytics/FirebaseController.h"
#include "Sdk/Display/FrameRateController.h"
#include "Sdk/Facebook/FacebookInitController.h"
#include "Sdk/Language/LanguageController.h"
#include "Sdk/Location/LocationManager.h"
#include "Sdk/Location/Models/LocationInfo.h"
#include "Sdk/Metrics/GlobalExceptionController.h"
#include "Sdk/Metrics/MetricsController.h"
#include "Sdk/Metrics/Models/MetricEvent.h"
#include "Sdk/Metrics/Models/SendMetricsRequest.h"
#include "Sdk/Progress/ProgressManagerController.h"
#include "Sdk/Pushes/PushesController.h"
#include "Sdk/SdkSettings/AdSettings.h"
#include "Sdk/SdkSettings/BriselSdkController.h"
#include "Sdk/SdkSettings/BriselSdkInitController.h"
#include "Sdk/SdkSettings/BriselSdkSettings.h"
#include "Sdk/SdkSettings/SceneChangerBriselSdkController.h"
#include "Sdk/SdkSettings/TermsFlowSettings.h"
#include "Sdk/UI/Canvas/AutoAd/AutoAdUIController.h"
#include "Sdk/UI/Canvas/Scripts/CanvasUIController.h"
#include "Sdk/UI/Canvas/Scripts/CanvasUIInitController.h"
#include "Sdk/UI/Canvas/Scripts/ResolutionScaler.h"
#include "Sdk/UI/Canvas/Scripts/StyledTextTranslator.h"
#include "Sdk/UI/Documents/AutoTranslateLabel.h"
#include "Sdk/UI/Documents/BasePopUpController.h"
#include "Sdk/UI/Documents/RatioPanel.h"
#include "Sdk/UI/Documents/ScaledPanel.h"
#include "Sdk/UI/Documents/TermsFlowUIController.h"
#include "Sdk/UI/Documents/UIInitializeController.h"
#include "Sdk/YandexGames/YandexGamesInitController.h"

#include "Engine/Core/TypeRegistry.h"

namespace {

// For types with no fields of their own: the registration only names the base.
template <typename T, typename Base>
void AddDerived(const char* name) {
    // A type that is already registered is left alone, so repeating the call for it changes
    // nothing.
    if (engine::TypeRegistry::Get().Of<T>()) return;
    // Add comes first because the builder works on the entry it returns.
    engine::TypeBuilder<T> type(engine::TypeRegistry::Get().Add<T>(name));
    // The first Base is the builder's member, the second the template parameter. The template
    // keyword is needed because the builder's type depends on T.
    type.template Base<Base>();
}

}  // namespace

// Must run before these types are looked up: BriselSdkManager::SdkSettings, for one, asks the
// registry for BriselSdkSettings in order to load the asset. The list is kept by hand, so a new
// type needs its own line here, after its base.
void RegisterSdkTypes() {
    using namespace Brisel::Sdk;
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();

    // Bases first.
    registry.Add<BriselSdkController>("BriselSdkController");
    // The AddDerived call for TermsFlowUIController further down names this type as its base.
    registry.Add<BasePopUpController>("BasePopUpController");
    registry.Add<UI::Canvas::Scripts::CanvasUIController>("CanvasUIController");

    // Ads
    AddDerived<ApplovinMediationController, BriselSdkController>("ApplovinMediationController");
    AddDerived<YandexMediationController, BriselSdkController>("YandexMediationController");
    AddDerived<MediationAdsController, BriselSdkController>("MediationAdsController");
    // Audio
    registry.Add<BaseAudio>("BaseAudio");
    registry.Add<AudioController>("AudioController");
    // Analytics, Display, Facebook
    AddDerived<FirebaseController, BriselSdkController>("FirebaseController");
    registry.Add<FrameRateController>("FrameRateController");
    AddDerived<FacebookInitController, BriselSdkController>("FacebookInitController");
    // Language
    AddDerived<LanguageController, BriselSdkController>("LanguageController");
    // Location
    registry.Add<LocationInfo>("LocationInfo");
    // A type nested in LocationManager, registered without the outer class in its name.
    registry.Add<LocationManager::CountryJson>("CountryJson");
    // Metrics
    registry.Add<MetricEvent>("MetricEvent");
    registry.Add<SendMetricsRequest>("SendMetricsRequest");
    registry.Add<MetricsController>("MetricsController");
    AddDerived<GlobalExceptionController, BriselSdkController>("GlobalExceptionController");
    // Progress
    registry.Add<ProgressManagerController>("ProgressManagerController");
    // Pushes
    registry.Add<PushesController>("PushesController");
    // SdkSettings
    registry.Add<AdSettings>("AdSettings");
    registry.Add<TermsFlowSettings>("TermsFlowSettings");
    // Follows AdSettings and TermsFlowSettings, the types of three of its fields.
    registry.Add<BriselSdkSettings>("BriselSdkSettings");
    registry.Add<BriselSdkInitController>("BriselSdkInitController");
    registry.Add<SceneChangerBriselSdkController>("SceneChangerBriselSdkController");
    // UI
    registry.Add<UI::Canvas::AutoAd::AutoAdUIController>("AutoAdUIController");
    // The registered names leave out the namespaces, here UI::Canvas::Scripts, so two classes of
    // the same name in different namespaces would claim one name.
    registry.Add<UI::Canvas::Scripts::CanvasUIInitController>("CanvasUIInitController");
    registry.Add<UI::Canvas::Scripts::ResolutionScaler>("ResolutionScaler");
    registry.Add<UI::Canvas::Scripts::StyledTextTranslator>("StyledTextTranslator");
    AddDerived<TermsFlowUIController, BasePopUpController>("TermsFlowUIController");
    registry.Add<UIInitializeController>("UIInitializeController");
    // Element kinds that layouts name by their full type names.
    AutoTranslateLabel::Register();
    // Like AutoTranslateLabel, the panels register through a static function of their own, so the
    // names they use are not listed here.
    RatioPanel::Register();
    ScaledPanel::Register();
    // YandexGames
    registry.Add<YandexGames::YandexGamesInitController>("YandexGamesInitController");
}
