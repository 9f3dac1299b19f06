/*
 * Drives a video tape player as a set of flags (power, inserting, playing, ended, rewinding,
 * ejecting) that decide which button presses are accepted. A tape goes from the inventory
 * selection through OnItemSelect and InsertRoutine into the slot, is played, stopped or rewound by
 * PlayStopRewind, and leaves through EjectTape and OnTapeTake. UpdateClipTime and OnTapeEnd take
 * playback progress in and turn it into the clock and the end-of-tape state. Timed steps run as
 * routines, and the flags they set keep power and other buttons from cutting in. OnLoad rebuilds
 * the flags, clock, display and television from a saved block, settling half-finished movements
 * into a resting state.
 */
#include "Core/Base/Interact/Misc/VCR/VCRPlayer.h"

#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Interact/Misc/VCR/VCRTV.h"
#include "Core/Base/Interact/UIObjectInfo.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Inventory/ItemData.h"
#include "Core/Base/UI/Inventory/ItemDataPair.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/TextMesh.h"
#include "Engine/Rendering/Texture.h"
#include "Engine/Rendering/VideoClip.h"
#include "Engine/Rendering/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace Vorlun::Systems {

namespace {
constexpr const char* Tag = "VHS Player";

// Pads to at least two digits, so 5 becomes "05", while 100 keeps all three digits. The buffer
// holds every int, sign included.
std::string TwoDigits(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

// Null data gives an empty string, so callers need no check of their own.
std::string TextIn(const std::shared_ptr<UI::ItemData>& data, const std::string& key) {
    std::string text;
    if (data) data->TryToGet(key, text);
    return text;
}

void SetColliderEnabled(const engine::Ref<engine::Collider>& collider, bool enabled) {
    if (engine::Collider* c = collider.Get()) c->SetEnabled(enabled);
}

// Reads one saved value; a missing or mistyped key keeps the current value and is named.
class BlockReader {
public:
    // Keeps references only, so the block and the list must outlive the reader. OnLoad runs two
    // readers, one for the player and one for the nested television block, that add to the same
    // list.
    BlockReader(const nlohmann::ordered_json& block, std::vector<std::string>& bad) : block_(block), bad_(bad) {}

    // Only a real JSON boolean counts; a 0 or 1 is reported as mistyped.
    void Bool(const char* key, bool& out) {
        if (const auto* v = Find(key); v && v->is_boolean()) out = v->get<bool>();
        else bad_.emplace_back(key);
    }
    // A value with a fraction part, even 5.0, is not an integer here and is reported. The range
    // check comes before the conversion because get<int> would narrow an oversized number without
    // complaint.
    void Int(const char* key, int& out) {
        if (const auto* v = Find(key); v && v->is_number_integer() && Fits<int>(*v)) out = v->get<int>();
        else bad_.emplace_back(key);
    }
    void Int64(const char* key, int64_t& out) {
        if (const auto* v = Find(key); v && v->is_number_integer() && Fits<int64_t>(*v)) out = v->get<int64_t>();
        else bad_.emplace_back(key);
    }
    void Text(const char* key, std::string& out) {
        if (const auto* v = Find(key); v && v->is_string()) out = v->get<std::string>();
        else bad_.emplace_back(key);
    }

private:
    // Returns a pointer into the block, or null for a missing key, so a lookup neither copies the
    // value nor adds the key.
    const nlohmann::ordered_json* Find(const char* key) const {
        auto it = block_.find(key);
        return it == block_.end() ? nullptr : &*it;
    }
    // Tells whether a JSON integer can be held by T. For int, 3000000000 is stored as unsigned and
    // exceeds 2147483647, so it is refused.
    template <typename T>
    static bool Fits(const nlohmann::ordered_json& v) {
        // Unsigned values are compared as unsigned first: one above the int64 maximum would turn
        // negative if read as int64 and could then pass the check below.
        if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
        const auto n = v.get<int64_t>();
        return n >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
               n <= static_cast<int64_t>(std::numeric_limits<T>::max());
    }
    const nlohmann::ordered_json& block_;
    std::vector<std::string>& bad_;
};
}  // namespace

// There is no default case, so an enumerator missing from the switch ends in the empty string
// after it.
const char* VCRPlayer::TextOf(TextOnDisplay text) {
    switch (text) {
        case TextOnDisplay::StandBy: return "STAND BY";
        case TextOnDisplay::Play: return "> PLAY";
        case TextOnDisplay::Wait: return "Waiting";
        case TextOnDisplay::Stop: return "Stop";
        case TextOnDisplay::Eject: return "Eject";
        case TextOnDisplay::Rewind: return "Rewind";
    }
    return "";
}

// Links the television back to this player and finds the animation before looking at restored_,
// since a loaded player needs both as well. OnLoad may run earlier because it plays no mechanism
// animation.
void VCRPlayer::OnStart() {
    VCRTV* tv = TV.Get();
    if (!tv) {
        engine::LogError(Tag, "Please assign VHS TV.");
        return;
    }
    tv->VCR = this;
    animation_ = gameObject().GetComponent<engine::Animation>();
    if (!animation_.IsValid()) {
        engine::LogError(Tag, "Could not find Animation component!");
        return;
    }
    // A restored state wins over the start-up defaults.
    if (restored_) return;
    if (TurnOn) SetPower(true);
    // An empty slot at start: a tape can go in and there is none to eject.
    canInsert = true;
    canEject = false;
}

// ---- Display ------------------------------------------------------------------------------------

void VCRPlayer::ShowLines(bool visible) {
    for (const engine::Ref<engine::TextMesh>* line : {&StateText, &TimeText}) {
        engine::TextMesh* text = line->Get();
        if (!text) continue;
        // A line on the player's own object is switched alone, never the player with it.
        if (&text->gameObject() == &gameObject()) {
            text->SetEnabled(visible);
        } else {
            text->gameObject().SetActive(visible);
        }
    }
}

// The text is recorded even while the power is off, but it reaches the display only when the
// player is on or forceOn is set. SetPower needs forceOn because it writes the display before it
// sets isOn. resetTimer puts the clock text back to 00:00 without touching duration.
void VCRPlayer::DisplayText(TextOnDisplay text, bool resetTimer, bool forceOn) {
    txt_state = TextOf(text);
    if (resetTimer) txt_time = "00:00";
    if (!forceOn && !isOn) return;
    if (engine::TextMesh* state = StateText.Get()) state->text = txt_state;
    if (engine::TextMesh* time = TimeText.Get()) time->text = txt_time;
    ShowLines(true);
}

// Sole place where the clock fields are derived, so they stay consistent with duration. For 125
// seconds, minutes is 2, seconds is 5, secondsDiff is 120 and the text parts are "02" and "05".
// Negative input counts as 0. Nothing is drawn until ShowClock is called.
void VCRPlayer::SetClock(int wholeSeconds) {
    // By division, so a jump of more than a minute still reads as minutes and seconds.
    duration = std::max(wholeSeconds, 0);
    minutes = duration / 60;
    seconds = duration % 60;
    secondsDiff = minutes * 60;
    min = TwoDigits(minutes);
    sec = TwoDigits(seconds);
}

void VCRPlayer::ShowClock() {
    txt_time = min + ":" + sec;
    if (engine::TextMesh* time = TimeText.Get()) time->text = txt_time;
}

// The diode stays lit in either state and only changes colour, on both its material and its light.
// The display light is the one that is really switched off.
void VCRPlayer::SetDiodeColor(bool powerOn) {
    const engine::Color color = powerOn ? PowerOnColor : PowerOffColor;
    if (engine::MeshRenderer* diode = PowerDiode.Get())
        if (auto material = diode->material()) material->SetColor("_EmissionColor", color);
    if (engine::Light* light = PowerDiodeLight.Get()) light->color = color;
    if (engine::Light* light = DisplayLight.Get()) light->SetEnabled(powerOn);
}

// Changes the wording on the play button: OnTapeEnd offers "Rewind", and a finished rewind puts
// "Play" back.
void VCRPlayer::SetPlayPrompt(const std::string& word) {
    if (UIObjectInfo* info = PlayStopRewindTrigger.Get()) info->DynamicFalse = word;
}

// ---- Mechanism ----------------------------------------------------------------------------------

void VCRPlayer::PlayMechanism(const std::string& clip) {
    if (engine::Animation* animation = animation_.Get(); animation && !clip.empty()) animation->Play(clip);
}

// An unassigned animation or empty clip name counts as not playing, so the routines that wait on
// this move on at once instead of hanging.
bool VCRPlayer::MechanismPlaying(const std::string& clip) const {
    engine::Animation* animation = animation_.Get();
    return animation && !clip.empty() && animation->IsPlaying(clip);
}

// All the player's sounds share one source, so a new clip replaces the one before it. A missing
// clip leaves the current sound alone.
void VCRPlayer::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* audio = VCRAudio.Get();
    if (!audio || !clip) return;
    // On the source itself rather than as a one-shot, so a game pause can pause it.
    audio->clip = clip;
    audio->Play();
}

// Falls back to the default texture, so the label of the tape shown before does not stay on the
// reused model.
void VCRPlayer::SetTapeLabel(const VideoTape& loaded) {
    InteractiveItem* model = VideoTapeObj.Get();
    if (!model) return;
    std::shared_ptr<engine::Texture> label = loaded.VideoTapeTex ? loaded.VideoTapeTex : DefaultTapeTex;
    if (auto* renderer = model->gameObject().GetComponent<engine::MeshRenderer>())
        if (auto material = renderer->material()) material->SetMainTexture(std::move(label));
}

// Returns the tape fields to "no tape"; OnLoad treats an ID of -1 as the same thing. The model and
// the slot flags are left to the caller.
void VCRPlayer::ClearTape() {
    tape.reset();
    clipDuration = 0;
    tapeID = -1;
    tapeTag.clear();
    tapeDescription.clear();
    tapeTexPath.clear();
}

// Tags are compared exactly, and with duplicate tags the first entry wins. Returns -1 when none
// matches.
int VCRPlayer::FindIndex(const std::string& tag) const {
    for (size_t i = 0; i < VideoTapes.size(); ++i)
        if (VideoTapes[i].ItemTag == tag) return static_cast<int>(i);
    return -1;
}

// Clears the activity flags only. canInsert, canEject and isStopped are untouched, which is why
// the branches of OnLoad set the slot flags themselves.
void VCRPlayer::ResetPlayer() {
    isPlaying = false;
    isEjecting = false;
    isRewinding = false;
    isTapeEnded = false;
    isStarted = false;
}

// ---- Power --------------------------------------------------------------------------------------

void VCRPlayer::PowerOnOff() {
    // Refused while the mechanism moves a tape, so no tape is left half in.
    if (isEjecting || isRewinding || isInserting) return;
    SetPower(!isOn);
}

// Applies a power state with no check for a moving mechanism; that guard is in PowerOnOff. Asking
// for the present state does nothing, so isOn must not be written before calling this.
void VCRPlayer::SetPower(bool on) {
    if (on == isOn) return;
    VCRTV* tv = TV.Get();
    if (!on) {
        ShowLines(false);
        SetDiodeColor(false);
        StopAllRoutines();
        // A playing tape becomes a stopped one. isStarted and duration survive, so switching on
        // again shows Stop with the old time instead of starting from zero.
        if (isPlaying) {
            isStopped = true;
            isPlaying = false;
        }
        if (tv) tv->SetInput(false);
        isOn = false;
        return;
    }
    SetDiodeColor(true);
    // Only a seated tape that has been played has a position worth showing; otherwise the display
    // starts at STAND BY and 00:00.
    if (canEject && isStarted) {
        DisplayText(TextOnDisplay::Stop, false, true);
        ShowClock();
    } else {
        DisplayText(TextOnDisplay::StandBy, true, true);
    }
    if (tv) tv->SetInput(true);
    isOn = true;
}

// ---- Inserting ----------------------------------------------------------------------------------

void VCRPlayer::InsertTape() {
    if (!isOn) {
        if (Vorlun_GameManager::HasReference())
            Vorlun_GameManager::Instance()->ShowQuickMessage("Power ON VHS Player first!", "", false);
        return;
    }
    if (!canInsert || !Inventory::HasReference()) return;
    std::vector<std::string> tags;
    for (const VideoTape& known : VideoTapes) tags.push_back(known.ItemTag);
    Inventory::Instance()->OnInventorySelect({InvVideoTapeID}, tags, this, "Select VideoTape to Insert",
                                             "You don't have any Video Tapes!");
}

// Takes over the chosen tape: looks up its entry by tag, dresses the model in the slot, closes the
// slot and starts InsertRoutine. If no entry matches, ClearTape undoes the fields set just below
// and canInsert stays true, so another tape can be tried.
void VCRPlayer::OnItemSelect(int ID, std::shared_ptr<UI::ItemData> data) {
    Inventory* inventory = Inventory::HasReference() ? Inventory::Instance() : nullptr;
    tapeID = ID;
    tapeDescription = TextIn(data, "Value");
    tapeTag = TextIn(data, "Tag");
    tapeTexPath = TextIn(data, "Path");
    const int index = FindIndex(tapeTag);
    if (index < 0) {
        // The inventory has already taken the tape: hand it back rather than lose it.
        engine::LogError(Tag, VideoTapes.empty() ? std::string("Please set Video Tape settings!")
                                                 : "No Video Tape matches the tape \"" + tapeTag +
                                                       "\"; it goes back to the inventory.");
        if (inventory) inventory->AddItem(ID, 1, data);
        ClearTape();
        return;
    }
    tape = VideoTapes[static_cast<size_t>(index)];
    // An entry without a clip gets length 0, and UpdateClipTime then ignores every time above
    // zero.
    clipDuration = tape->Clip ? tape->Clip->length : 0;
    if (InteractiveItem* model = VideoTapeObj.Get()) {
        if (inventory && model->titleOrMsg.empty())
            if (auto record = inventory->GetItem(ID)) model->titleOrMsg = record->Title;
        // The model carries the same three values the inventory item had, so they are still with
        // the tape after it is ejected.
        model->SetItemCustomData({{"Value", tapeDescription}, {"Tag", tapeTag}, {"Path", tapeTexPath}});
        SetTapeLabel(*tape);
        if (auto* renderer = model->gameObject().GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(true);
        // The collider stays off while the tape is inside: it can be taken only once ejected.
        if (auto* collider = model->gameObject().GetComponent<engine::Collider>()) collider->SetEnabled(false);
    }
    // Closed before the routine starts, so a second InsertTape during its opening delay is
    // refused. It opens again in OnTapeTake.
    canInsert = false;
    isTapeEnded = false;
    SetColliderEnabled(InsertTrigger, false);
    StartRoutine(InsertRoutine());
    OnTapeInsert.Invoke();
}

// While this runs, isInserting blocks the power button, and canEject is still false, which blocks
// play and eject. Both change only at the end, when the tape is seated.
engine::Routine VCRPlayer::InsertRoutine() {
    isInserting = true;
    if (InteractiveItem* model = VideoTapeObj.Get()) model->gameObject().SetActive(true);
    co_await engine::WaitForSeconds(0.5);
    PlayMechanism(InsertAnim);
    PlaySound(LoadTapeSound);
    // The wait has to follow PlayMechanism: before it the clip is not playing, and the condition
    // would be met at once.
    co_await engine::WaitUntil([this] { return !MechanismPlaying(InsertAnim); });
    co_await engine::WaitForSeconds(0.35);
    if (VCRTV* tv = TV.Get()) tv->SetVideoSource(true, true);
    DisplayText(TextOnDisplay::Wait, true, false);
    canEject = true;
    isInserting = false;
}

// ---- Playing ------------------------------------------------------------------------------------

void VCRPlayer::PlayStopRewind() {
    if (!isOn || !canEject || isEjecting || isRewinding) return;
    VCRTV* tv = TV.Get();
    if (isTapeEnded) {
        // Stopping comes before starting; the other way round the new rewind would be stopped too.
        StopAllRoutines();
        if (tv) tv->SetOsdScreen(VCRTV::OSD::Rewind);
        StartRoutine(RewindRoutine());
        return;
    }
    if (isPlaying) {
        if (tv) tv->PauseVideo();
        StopAllRoutines();
        DisplayText(TextOnDisplay::Stop, false, false);
        PlaySound(StopSound);
        isStopped = true;
        isPlaying = false;
        return;
    }
    DisplayText(TextOnDisplay::Play, false, false);
    if (tv && tape) tv->PlayVideo(tape->Clip);
    PlaySound(StartPlaySound);
    isStopped = false;
    isStarted = true;
    isPlaying = true;
}

// Moves the clock to the reported playback position and drops values that cannot belong to the
// running tape.
void VCRPlayer::UpdateClipTime(double time) {
    if (!std::isfinite(time) || time < 0) return;
    // Once started, the clock only moves forward: at duration 65 a report of 64.9 is dropped,
    // while 66.4 sets 66 and shows 01:06. Times past the clip's end, or arriving after a stop, are
    // dropped too.
    if ((isStarted && time < duration) || time > clipDuration || isStopped) return;
    SetClock(static_cast<int>(std::floor(time)));
    ShowClock();
}

// isStarted stays true, so the tape still counts as used and keeps its final time on the display
// until it is rewound.
void VCRPlayer::OnTapeEnd() {
    isTapeEnded = true;
    isPlaying = false;
    SetPlayPrompt("Rewind");
    DisplayText(TextOnDisplay::Stop, false, false);
    PlaySound(StopSound);
}

// Counts the clock down one second per step, then returns the tape to its unplayed state. From
// duration 3 it shows 00:02, 00:01 and 00:00, taking RewindAfterTime plus three times
// RewindTimeWait. At duration 0 it skips the waits and goes straight to the reset. EjectRoutine
// waits for isRewinding to drop, so that flag must be cleared on the way out.
engine::Routine VCRPlayer::RewindRoutine() {
    isRewinding = true;
    isStopped = false;
    if (duration > 0) {
        PlaySound(RewindTapeSound);
        co_await engine::WaitForSeconds(RewindAfterTime);
        DisplayText(TextOnDisplay::Rewind, false, false);
        while (duration > 0) {
            SetClock(duration - 1);
            ShowClock();
            co_await engine::WaitForSeconds(RewindTimeWait);
        }
    }
    SetPlayPrompt("Play");
    // A tape ejected without having been played makes no stop sound.
    if (isStarted || isTapeEnded) PlaySound(StopSound);
    SetClock(0);
    DisplayText(TextOnDisplay::StandBy, true, false);
    if (VCRTV* tv = TV.Get()) tv->SetOsdScreen(VCRTV::OSD::Zero);
    isPlaying = false;
    isRewinding = false;
    isTapeEnded = false;
    // With isStarted cleared, UpdateClipTime no longer compares against the old position, and
    // power-on shows STAND BY.
    isStarted = false;
}

// ---- Ejecting -----------------------------------------------------------------------------------

void VCRPlayer::EjectTape() {
    if (!isOn || !canEject || isEjecting || isRewinding) return;
    DisplayText(TextOnDisplay::Stop, false, false);
    if (VCRTV* tv = TV.Get()) {
        tv->PauseVideo();
        tv->SetOsdScreen(VCRTV::OSD::Rewind);
    }
    isStopped = true;
    isEjecting = true;
    // Set here and not left to RewindRoutine, so EjectRoutine cannot find it false and push the
    // tape out before the rewind has begun.
    isRewinding = true;
    StopAllRoutines();
    StartRoutine(RewindRoutine());
    StartRoutine(EjectRoutine());
}

// isEjecting holds off the buttons until the tape is out. canInsert stays false afterwards,
// because the ejected tape still occupies the slot until OnTapeTake.
engine::Routine VCRPlayer::EjectRoutine() {
    co_await engine::WaitUntil([this] { return !isRewinding; });
    co_await engine::WaitForSeconds(1);
    PlayMechanism(EjectAnim);
    PlaySound(EjectSound);
    co_await engine::WaitUntil([this] { return !MechanismPlaying(EjectAnim); });
    DisplayText(TextOnDisplay::StandBy, true, false);
    if (VCRTV* tv = TV.Get()) tv->SetVideoSource(false, true);
    if (InteractiveItem* model = VideoTapeObj.Get()) {
        if (auto* renderer = model->gameObject().GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(true);
        // Switched off when the tape went in; from here the tape can be picked up.
        if (auto* collider = model->gameObject().GetComponent<engine::Collider>()) collider->SetEnabled(true);
        model->SetEnabled(true);
    }
    canEject = false;
    isEjecting = false;
    isStarted = false;
}

// Empties the slot and opens it for the next tape. The model is hidden, not destroyed, because
// InsertRoutine shows the same object again.
void VCRPlayer::OnTapeTake() {
    ClearTape();
    canInsert = true;
    SetColliderEnabled(InsertTrigger, true);
    if (InteractiveItem* model = VideoTapeObj.Get()) {
        model->SetEnabled(false);
        model->gameObject().SetActive(false);
    }
    PlayMechanism(TakeAnim);
}

// ---- Pause --------------------------------------------------------------------------------------

void VCRPlayer::OnPauseEvent(bool isPaused) {
    if (engine::AudioSource* audio = VCRAudio.Get()) {
        if (isPaused) {
            if (audio->isPlaying()) audio->Pause();
        } else {
            audio->UnPause();
        }
    }
    const bool running = isStarted && isPlaying && !isStopped && canEject && !isEjecting && !isRewinding;
    VCRTV* tv = TV.Get();
    if (!running || !tv) return;
    if (isPaused) {
        tv->PauseVideo();
    } else if (tape) {
        tv->PlayVideo(tape->Clip);
    }
}

// ---- Save ---------------------------------------------------------------------------------------

std::optional<nlohmann::ordered_json> VCRPlayer::OnSave() {
    nlohmann::ordered_json tvBlock = nlohmann::ordered_json::object();
    VCRTV* tv = TV.Get();
    int64_t frame = 0;
    if (tv) {
        // A stopped video has rewound; the set then holds the position it had.
        engine::VideoPlayer* video = tv->videoPlayer.Get();
        frame = video && (video->isPlaying() || video->isPaused()) ? video->frame() : tv->lastFrame;
    }
    tvBlock["tv_isOn"] = tv && tv->isOn;
    tvBlock["tv_lastframe"] = frame;

    nlohmann::ordered_json block = nlohmann::ordered_json::object();
    block["vhs_tape"] = tapeID;
    block["vhs_tape_tag"] = tapeTag;
    block["vhs_tape_desc"] = tapeDescription;
    block["vhs_tape_texpath"] = tapeTexPath;
    block["player_isOn"] = isOn;
    block["player_canEject"] = canEject;
    block["player_canInsert"] = canInsert;
    block["player_isEjecting"] = isEjecting;
    block["player_isRewinding"] = isRewinding;
    block["player_isTapeEnded"] = isTapeEnded;
    block["player_isStarted"] = isStarted;
    block["player_duration"] = duration;
    block["player_secdiff"] = secondsDiff;
    block["player_minutes"] = minutes;
    block["player_seconds"] = seconds;
    block["vcr_tv"] = std::move(tvBlock);
    return block;
}

// Works in a fixed order: tape, flags, clock, player power, slot contents, television power. Later
// steps read what earlier ones restored. A token that is not an object changes nothing and leaves
// restored_ unset, so OnStart still applies its defaults.
void VCRPlayer::OnLoad(const nlohmann::ordered_json& token) {
    if (!token.is_object()) {
        engine::LogError(Tag, "The saved block of " + gameObject().Path() + " is not an object; it was skipped.");
        return;
    }
    restored_ = true;
    // The saved state replaces whatever the mechanism was doing.
    StopAllRoutines();
    isInserting = false;
    std::vector<std::string> bad;
    BlockReader read(token, bad);
    VCRTV* tv = TV.Get();
    InteractiveItem* model = VideoTapeObj.Get();

    // The tape.
    read.Int("vhs_tape", tapeID);
    read.Text("vhs_tape_tag", tapeTag);
    read.Text("vhs_tape_desc", tapeDescription);
    read.Text("vhs_tape_texpath", tapeTexPath);
    // Dropped before the lookup, so a failed match cannot leave the previously loaded tape in
    // place.
    tape.reset();
    clipDuration = 0;
    if (tapeID != -1 && !tapeTag.empty()) {
        if (const int index = FindIndex(tapeTag); index >= 0) {
            tape = VideoTapes[static_cast<size_t>(index)];
            clipDuration = tape->Clip ? tape->Clip->length : 0;
            SetTapeLabel(*tape);
        } else {
            engine::LogError(Tag, "No Video Tape matches the saved tape \"" + tapeTag + "\" of " +
                                      gameObject().Path() + "; it lies ejected in the slot.");
        }
    }
    if (model && !tapeDescription.empty() && !tapeTag.empty() && !tapeTexPath.empty())
        model->SetItemCustomData({{"Value", tapeDescription}, {"Tag", tapeTag}, {"Path", tapeTexPath}});

    // Flags, clock and the television.
    bool savedOn = isOn;
    // Read into a local because SetPower compares its argument with isOn and would skip the switch
    // if the field already held the new value.
    read.Bool("player_isOn", savedOn);
    read.Bool("player_canEject", canEject);
    read.Bool("player_canInsert", canInsert);
    read.Bool("player_isEjecting", isEjecting);
    read.Bool("player_isRewinding", isRewinding);
    read.Bool("player_isTapeEnded", isTapeEnded);
    read.Bool("player_isStarted", isStarted);
    // Starting from the current values means a missing key changes nothing. Only the duration is
    // used to set the clock; the other three are compared with what SetClock derives. A duration
    // of 125 expects 2 minutes, 5 seconds and a secdiff of 120.
    int savedDuration = duration, savedDiff = secondsDiff, savedMinutes = minutes, savedSeconds = seconds;
    read.Int("player_duration", savedDuration);
    read.Int("player_secdiff", savedDiff);
    read.Int("player_minutes", savedMinutes);
    read.Int("player_seconds", savedSeconds);
    bool tvOn = tv && tv->isOn;
    int64_t tvFrame = 0;
    if (auto it = token.find("vcr_tv"); it != token.end() && it->is_object()) {
        BlockReader readTv(*it, bad);
        readTv.Bool("tv_isOn", tvOn);
        readTv.Int64("tv_lastframe", tvFrame);
    } else {
        bad.emplace_back("vcr_tv");
    }
    if (savedDuration < 0 || tvFrame < 0) {
        bad.emplace_back(savedDuration < 0 ? "player_duration" : "tv_lastframe");
        savedDuration = std::max(savedDuration, 0);
        tvFrame = std::max<int64_t>(tvFrame, 0);
    }
    // The clock is whole seconds; minutes and seconds follow from them.
    SetClock(savedDuration);
    if (savedMinutes != minutes || savedSeconds != seconds || savedDiff != secondsDiff)
        bad.emplace_back("player_minutes/player_seconds/player_secdiff");
    if (!bad.empty()) {
        std::string names;
        for (const std::string& name : bad) names += (names.empty() ? "" : ", ") + name;
        engine::LogError(Tag, "The saved block of " + gameObject().Path() + " has missing, mistyped or misfit values (" +
                                  names + "); the rest was restored.");
    }
    // Comes after the flags and the clock because power-on picks its display from canEject and
    // isStarted and shows the restored time.
    SetPower(savedOn);

    // The tape inside.
    if (!canInsert) {
        // Needs a seated tape whose entry was found. An unknown tag leaves tape empty and leads to
        // the ejected case, where the player can still take the tape out.
        if (canEject && !isEjecting && tape) {
            if (model)
                if (auto* collider = model->gameObject().GetComponent<engine::Collider>()) collider->SetEnabled(false);
            SetColliderEnabled(InsertTrigger, false);
            if (isRewinding) {
                // The rewind counts as finished.
                SetClock(0);
                DisplayText(TextOnDisplay::StandBy, true, false);
                if (tv) {
                    tv->SetOsdScreen(VCRTV::OSD::Zero);
                    tv->SetVideoSource(true, false);
                }
                // Clears the restored isRewinding; no routine is running to do it, and left set it
                // would block power, play and eject.
                ResetPlayer();
                canEject = true;
            } else if (isStarted) {
                ShowClock();
                if (tv) tv->SetVideoSource(true, false);
                if (isTapeEnded) {
                    SetPlayPrompt("Rewind");
                    if (tv) tv->SetOsdScreen(VCRTV::OSD::Stop);
                    DisplayText(TextOnDisplay::Stop, false, false);
                } else {
                    DisplayText(TextOnDisplay::Stop, false, false);
                    if (tv) {
                        tv->SetOsdScreen(VCRTV::OSD::Pause);
                        tv->PauseVideoAT(tvFrame, tape->Clip, tvOn);
                    }
                    // Keeps UpdateClipTime from moving the restored clock until play is pressed.
                    isStopped = true;
                }
                isPlaying = false;
                canEject = true;
            } else {
                DisplayText(TextOnDisplay::StandBy, true, false);
                if (tv) tv->SetVideoSource(true, true);
                ResetPlayer();
                canEject = true;
            }
        } else {
            // Saved while ejecting, inserting or with the tape out: it lies ejected in the slot,
            // and the slot stays closed until it is taken, as after an eject.
            SetColliderEnabled(InsertTrigger, false);
            if (model) {
                model->gameObject().SetActive(true);
                if (auto* collider = model->gameObject().GetComponent<engine::Collider>()) collider->SetEnabled(true);
                model->SetEnabled(true);
            }
            DisplayText(TextOnDisplay::StandBy, true, false);
            if (tv) tv->SetVideoSource(false, true);
            // Also clears a restored isEjecting, since the eject routine is not started again and
            // the buttons would stay refused.
            ResetPlayer();
            canInsert = false;
            canEject = false;
        }
    }
    if (!tv) return;
    // A player saved off feeds the set nothing, whatever the branches above gave it.
    if (!isOn) tv->SetInput(false);
    // Last, so the television's own saved power state is applied after the source, screen and
    // input changes above.
    tv->RestorePower(tvOn);
}

// The strings repeat the member names by hand, so renaming a member does not change its registered
// name.
void VCRPlayer::Reflect(engine::TypeBuilder<VCRPlayer>& type) {
    type.Field("VideoTapes", &VCRPlayer::VideoTapes);
    type.Field("InvVideoTapeID", &VCRPlayer::InvVideoTapeID);
    type.Field("TV", &VCRPlayer::TV);
    type.Field("InsertTrigger", &VCRPlayer::InsertTrigger);
    type.Field("PlayStopRewindTrigger", &VCRPlayer::PlayStopRewindTrigger);
    type.Field("VCRAudio", &VCRPlayer::VCRAudio);
    type.Field("VideoTapeObj", &VCRPlayer::VideoTapeObj);
    type.Field("DefaultTapeTex", &VCRPlayer::DefaultTapeTex);
    type.Field("StateText", &VCRPlayer::StateText);
    type.Field("TimeText", &VCRPlayer::TimeText);
    type.Field("PowerDiode", &VCRPlayer::PowerDiode);
    type.Field("PowerDiodeLight", &VCRPlayer::PowerDiodeLight);
    type.Field("DisplayLight", &VCRPlayer::DisplayLight);
    type.Field("PowerOnColor", &VCRPlayer::PowerOnColor);
    type.Field("PowerOffColor", &VCRPlayer::PowerOffColor);
    // Paid once for each second on the clock: at 0.1, rewinding 90 seconds takes 9 seconds, after
    // the single RewindAfterTime delay.
    type.Field("RewindTimeWait", &VCRPlayer::RewindTimeWait).Range(0, 60);
    type.Field("RewindAfterTime", &VCRPlayer::RewindAfterTime).Range(0, 60);
    type.Field("InsertAnim", &VCRPlayer::InsertAnim);
    type.Field("EjectAnim", &VCRPlayer::EjectAnim);
    type.Field("TakeAnim", &VCRPlayer::TakeAnim);
    type.Field("LoadTapeSound", &VCRPlayer::LoadTapeSound);
    type.Field("StartPlaySound", &VCRPlayer::StartPlaySound);
    type.Field("RewindTapeSound", &VCRPlayer::RewindTapeSound);
    type.Field("StopSound", &VCRPlayer::StopSound);
    type.Field("EjectSound", &VCRPlayer::EjectSound);
    type.Field("TurnOn", &VCRPlayer::TurnOn);
    type.Field("OnTapeInsert", &VCRPlayer::OnTapeInsert);
    // Read by the play button's prompt.
    type.Field("isPlaying", &VCRPlayer::isPlaying);
    // The buttons and the tape model's take event.
    type.Method("PowerOnOff", &VCRPlayer::PowerOnOff);
    type.Method("InsertTape", &VCRPlayer::InsertTape);
    type.Method("EjectTape", &VCRPlayer::EjectTape);
    type.Method("PlayStopRewind", &VCRPlayer::PlayStopRewind);
    type.Method("OnTapeTake", &VCRPlayer::OnTapeTake);
}

}  // namespace Vorlun::Systems
