#pragma once

#include "Core/Helpers/RandomHelper.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}
namespace Kestrane::Helpers {
class Fader;
}

namespace Vorlun::Systems {

// Random gameplay tips on the loading screen, changed every few seconds, optionally faded. An
// action named in braces shows the control bound to it.
class TipsManager : public engine::Component {
public:
    struct TipInfo {
        std::string TipMessage;
        std::string TipKey;  // nothing reads it

        static void Reflect(engine::TypeBuilder<TipInfo>& type) {
            type.Field("TipMessage", &TipInfo::TipMessage);
            type.Field("TipKey", &TipInfo::TipKey);
        }
    };

    std::vector<TipInfo> Tips;
    engine::Ref<engine::Text> TipsText;
    std::string TipPrefix;
    float TipTime = 0;  // scaled seconds a tip stays
    bool TipChangeFade = false;
    float TipFadeInSpeed = 0;  // alpha per unscaled second
    float TipFadeOutSpeed = 0;

    Kestrane::Helpers::RandomHelper random;
    engine::Ref<Kestrane::Helpers::Fader> tipFader;

    void ChangeTip();
    // Tip texts in order; nothing calls it.
    void OnLocalizationUpdate(const std::vector<std::string>& values);

    void OnCreate() override;
    void OnStart() override;

    static void Reflect(engine::TypeBuilder<TipsManager>& type);

private:
    engine::Routine TipRoutine();
    bool TextActive() const;
};

}  // namespace Vorlun::Systems
