#pragma once

#include "Core/Base/Interact/Misc/VCR/VideoTape.h"
#include "Core/Interfaces/IItemSelect.h"
#include "Core/Interfaces/IPauseEvent.h"
#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/UIEvent.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animation;
class AudioClip;
class AudioSource;
class Collider;
class Light;
class MeshRenderer;
class TextMesh;
class Texture;
}  // namespace engine

namespace Vorlun::Systems {

class InteractiveItem;
class UIObjectInfo;
class VCRTV;

// A video-cassette player fed with tape items from the inventory; its picture shows on a VCRTV.
// Its buttons call PowerOnOff, InsertTape, EjectTape and PlayStopRewind; the tape model inside is
// a world item that can be taken out once ejected.
class VCRPlayer : public engine::Component, public IItemSelect, public IPauseEvent, public ISaveable {
public:
    // The state line. Stored as ints: only append.
    enum class TextOnDisplay { StandBy = 0, Play = 1, Wait = 2, Stop = 3, Eject = 4, Rewind = 5 };

    std::vector<VideoTape> VideoTapes;
    int InvVideoTapeID = 0;
    engine::Ref<VCRTV> TV;
    engine::Ref<engine::Collider> InsertTrigger;  // enabled while a tape can be inserted
    engine::Ref<UIObjectInfo> PlayStopRewindTrigger;
    engine::Ref<engine::AudioSource> VCRAudio;
    engine::Ref<InteractiveItem> VideoTapeObj;
    std::shared_ptr<engine::Texture> DefaultTapeTex;

    // ---- Display
    engine::Ref<engine::TextMesh> StateText;
    engine::Ref<engine::TextMesh> TimeText;
    engine::Ref<engine::MeshRenderer> PowerDiode;
    engine::Ref<engine::Light> PowerDiodeLight;
    engine::Ref<engine::Light> DisplayLight;
    engine::Color PowerOnColor{0, 1, 0, 1};
    engine::Color PowerOffColor{1, 0, 0, 1};

    // ---- Timing, scaled seconds
    float RewindTimeWait = 0.06f;  // per rewound second of the clock
    float RewindAfterTime = 1;     // before the clock starts rewinding

    // ---- Mechanism: clips on this object's own animation component, sounds on VCRAudio
    std::string InsertAnim;
    std::string EjectAnim;
    std::string TakeAnim;
    std::shared_ptr<engine::AudioClip> LoadTapeSound;
    std::shared_ptr<engine::AudioClip> StartPlaySound;
    std::shared_ptr<engine::AudioClip> RewindTapeSound;
    std::shared_ptr<engine::AudioClip> StopSound;
    std::shared_ptr<engine::AudioClip> EjectSound;

    bool TurnOn = false;
    engine::UIEvent<> OnTapeInsert;

    // Run-time state.
    bool isOn = false;
    bool isPlaying = false;
    bool isStopped = false;
    bool isStarted = false;  // played since it was loaded or rewound
    bool isTapeEnded = false;
    bool isEjecting = false;
    bool isRewinding = false;
    bool isInserting = false;  // the insert routine runs
    bool canInsert = false;    // no tape inside
    bool canEject = false;     // a tape is loaded
    std::optional<VideoTape> tape;
    int tapeID = -1;
    std::string tapeTag;
    std::string tapeDescription;
    std::string tapeTexPath;

    // ---- Clock
    double clipDuration = 0;  // seconds
    int duration = 0;         // whole seconds played
    int secondsDiff = 0;      // seconds in completed minutes
    int minutes = 0;
    int seconds = 0;
    std::string min = "00";
    std::string sec = "00";
    std::string txt_state;
    std::string txt_time;

    // ---- Buttons
    void PowerOnOff();
    void InsertTape();
    void EjectTape();
    void PlayStopRewind();
    // Empties the slot once the ejected tape has been taken.
    void OnTapeTake();

    // Idempotent: setting the state it already has does nothing, so a restore and the start-up
    // switch can both run.
    void SetPower(bool on);

    void OnItemSelect(int ID, std::shared_ptr<UI::ItemData> data) override;
    void OnPauseEvent(bool isPaused) override;

    // ---- Called by the television
    void OnTapeEnd();
    void UpdateClipTime(double time);

    void DisplayText(TextOnDisplay text, bool resetTimer, bool forceOn);
    void SetDiodeColor(bool powerOn);
    // The first VideoTape whose ItemTag is `tag`, else -1.
    int FindIndex(const std::string& tag) const;
    void ResetPlayer();

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    void OnStart() override;

    static const char* TextOf(TextOnDisplay text);
    static void Reflect(engine::TypeBuilder<VCRPlayer>& type);

private:
    engine::Routine InsertRoutine();
    engine::Routine RewindRoutine();
    engine::Routine EjectRoutine();
    void PlayMechanism(const std::string& clip);
    bool MechanismPlaying(const std::string& clip) const;
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
    void SetPlayPrompt(const std::string& word);
    void SetClock(int wholeSeconds);
    void ShowClock();
    void ShowLines(bool visible);
    void SetTapeLabel(const VideoTape& loaded);
    void ClearTape();

    engine::Ref<engine::Animation> animation_;
    bool restored_ = false;  // a restore ran: the start-up defaults keep off
};

}  // namespace Vorlun::Systems
