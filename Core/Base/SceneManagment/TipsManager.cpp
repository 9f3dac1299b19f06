/*
 * Shows randomly picked tips in one text for as long as that text is active. A single routine,
 * started in OnStart, repeats the cycle: ChangeTip writes a text, the fader brings it in, it stays
 * for TipTime, and it fades out before the next pick. The fader made in OnCreate only reports
 * alpha values, and a subscription passes them on to the text. Without fading, the routine just
 * swaps the text at each interval.
 */
#include "Core/Base/SceneManagment/TipsManager.h"

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Helpers/Fader.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Text.h"

namespace Vorlun::Systems {

using Kestrane::Helpers::Fader;
using Kestrane::Input::InputHandler;

void TipsManager::OnCreate() {
    // With no fader made, tipFader stays empty and TipRoutine takes its plain timed branch.
    if (!TipChangeFade) return;
    Fader* fader = Fader::Instance(&gameObject(), "[Fader] Tips", true);
    tipFader = fader;
    engine::Ref<engine::Text> text = TipsText;
    fader->OnFade.Subscribe(*this, [text](float alpha) {
        if (engine::Text* t = text.Get()) t->SetAlpha(alpha);
    });
}

void TipsManager::OnStart() { StartRoutine(TipRoutine()); }

void TipsManager::ChangeTip() {
    engine::Text* text = TipsText.Get();
    if (!text || Tips.empty()) return;
    const int index = random.Range(0, static_cast<int>(Tips.size()));
    std::string tip = Kestrane::Utility::Utilities::GetStringWithInput(Tips[index].TipMessage, '{', '}', '[', ']');
    // A prefix "Hint" and a tip "Save often" give "Hint: Save often"; an empty prefix leaves out
    // the colon too.
    text->SetText(TipPrefix.empty() ? tip : TipPrefix + ": " + tip);
}

bool TipsManager::TextActive() const {
    const engine::Text* text = TipsText.Get();
    return text && text->gameObject().activeInHierarchy();
}

engine::Routine TipsManager::TipRoutine() {
    if (engine::Text* text = TipsText.Get()) {
        // Starts clear when fading, so the text is not seen before its first fade-in.
        text->SetAlpha(TipChangeFade ? 0.0f : 1.0f);
    } else {
        co_return;
    }
    // ChangeTip puts bound controls into the message, so no tip is built before the input is
    // ready.
    co_await engine::WaitUntil([] { return InputHandler::HasReference() && InputHandler::InputIsInitialized(); });
    co_await engine::WaitUntil([this] { return TextActive(); });
    // Tested only between tips: a text hidden during a tip ends the routine once that tip's waits
    // are over, and showing it again does not restart it.
    while (TextActive()) {
        ChangeTip();
        Fader* fader = tipFader.Get();
        if (TipChangeFade && fader) {
            Fader::FadeSettings settings;
            settings.startValue = TipsText->color.a;
            settings.endValue = 1;
            settings.fadeInSpeed = TipFadeInSpeed;
            settings.fadeOutSpeed = TipFadeOutSpeed;
            // Holds the tip at full alpha until FadeOutSignal below, which lets TipTime decide how
            // long it stays.
            settings.fadeOutAfterSignal = true;
            settings.destroyFader = false;
            fader->Fade(settings);
            engine::Ref<Fader> f(fader);
            co_await engine::WaitUntil([f] { return !f.IsValid() || f->IsFadedIn(); });
            // Counted from full alpha: with both fade speeds at 2 and TipTime at 5, a cycle takes
            // about 0.5 + 5 + 0.5 = 6 seconds at normal time scale.
            co_await engine::WaitForSeconds(TipTime);
            if (Fader* still = f.Get()) still->FadeOutSignal();
            // The next ChangeTip waits for this, so the words change while the text is faded out.
            co_await engine::WaitUntil([f] { return !f.IsValid() || f->IsFadedOut(); });
        } else {
            co_await engine::WaitForSeconds(TipTime);
        }
    }
}

void TipsManager::OnLocalizationUpdate(const std::vector<std::string>& values) {
    for (size_t i = 0; i < Tips.size() && i < values.size(); ++i) Tips[i].TipMessage = values[i];
}

void TipsManager::Reflect(engine::TypeBuilder<TipsManager>& type) {
    type.Field("Tips", &TipsManager::Tips);
    type.Field("TipsText", &TipsManager::TipsText);
    type.Field("TipPrefix", &TipsManager::TipPrefix);
    type.Field("TipTime", &TipsManager::TipTime);
    type.Field("TipChangeFade", &TipsManager::TipChangeFade);
    type.Field("TipFadeInSpeed", &TipsManager::TipFadeInSpeed);
    type.Field("TipFadeOutSpeed", &TipsManager::TipFadeOutSpeed);
}

}  // namespace Vorlun::Systems
