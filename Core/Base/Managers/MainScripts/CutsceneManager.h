#pragma once

#include "Core/Base/Managers/MainScripts/Cutscene.h"
#include "Core/Helpers/Singleton.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"

#include <optional>
#include <string>
#include <vector>

class UIFadePanel;

namespace engine {
class AudioListener;
class PlayableDirector;
}  // namespace engine

namespace Vorlun::Systems {
class ScriptManager;
class Vorlun_GameManager;
}  // namespace Vorlun::Systems

// The level's cutscene queue: plays one cutscene at a time, queues the ones asked for meanwhile,
// takes the player out of the game while they play and fades through the fade panel between them.
// The game manager reads `cutsceneRunning` to ignore the pause and inventory inputs.
class CutsceneManager : public Singleton<CutsceneManager> {
public:
    // ---- Editor-set
    std::vector<Cutscene> Cutscenes;
    engine::Ref<UIFadePanel> fadePanel;  // may be empty: cutscenes then step and close unfaded

    // ---- Taken when created
    engine::Ref<Vorlun::Systems::Vorlun_GameManager> gameManager;
    engine::Ref<Vorlun::Systems::ScriptManager> scriptManager;
    engine::Ref<engine::AudioListener> mainListener;

    // ---- Run time
    std::vector<Cutscene> cutsceneQueue;
    int queueIndex = 0;  // next queue position to play
    std::optional<Cutscene> current;
    std::optional<Cutscene> temp;  // the last one played, whose cameras go off at the end
    bool skipCurrent = false;
    bool cutsceneRunning = false;

    // Plays the named cutscene now, or queues it behind the one playing.
    void PlayOrAddCutscene(const std::string& Name);
    // Ends a Manual cutscene; nothing when none is current.
    void SkipCutscene();
    // Stops everything; cameras, listener, HUD and controls are left as they are.
    void AbortCutscenes();

    void OnCreate() override;

    static void Reflect(engine::TypeBuilder<CutsceneManager>& type);

private:
    const Cutscene* Find(const std::string& name) const;
    // The game manager that locks the player: the rig's own, else the scene's.
    Vorlun::Systems::Vorlun_GameManager* Locker() const;
    void StartPlaying(const Cutscene& cutscene);
    void FreezePlayer(bool state);
    void SwitchCameras();
    // The closing has given the player back: requests that came in meanwhile play now.
    void PlayPending();
    bool PanelFadedIn() const;

    engine::Routine FadeOpening();
    engine::Routine PlayingRoutine();
    engine::Routine FadeClosing();

    // Every director played since the opening: their cameras all go off at the end, not only the
    // last one's, so no cutscene camera stays on over the player's view.
    std::vector<engine::Ref<engine::PlayableDirector>> played_;
    bool locked_ = false;   // the opening locked the player's controls
    bool closing_ = false;  // the last cutscene has stopped and the player is not given back yet
    std::vector<std::string> pending_;  // requests made during the closing
};
