/*
 * Keeps the catalogue, the two saved switches and the scene's audio sources in one shared State
 * and plays entries through them. Init has to run before PlayMusic and PlaySound, which otherwise
 * log and return. PlayMusic records the chosen entry and fades the music source out; when that
 * fade completes, FadeInCurrent starts the entry that is current by then. SetAudioSource replays
 * the recorded entry, which carries music from one scene to the next. Sounds are one-shots and
 * leave no record.
 */
#include "Sdk/Audio/AudioManager.h"

#include "Engine/Audio/AudioFade.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Assets.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Math/Random.h"
#include "Engine/Storage/Preferences.h"
#include "Engine/Tween/ValueTween.h"

#include <algorithm>
#include <utility>

namespace Brisel::Sdk {

namespace {

// Names and categories come from authored data; a log line shows only their start.
constexpr std::size_t MaxShown = 80;

struct State {
    // Both switches are off until Init reads the stored values.
    bool isSoundsEnable = false;
    bool isMusicEnable = false;
    std::vector<AudioManager::Entry> allSongs;
    // The transparent comparator lets find take a string_view without building a std::string.
    std::map<std::string, std::vector<AudioManager::Entry>, std::less<>> allSongsByCategory;
    // The sources can go away with their scene, so each use calls Get again and checks for null.
    engine::Ref<engine::AudioSource> soundAudioSource;
    engine::Ref<engine::AudioSource> musicAudioSource;
    // Shares ownership, so the entry survives Init clearing the catalogue.
    AudioManager::Entry currentMusic;
    bool isInitialized = false;
    // The music fade running now, out or in; one at a time, so two fades never fight the volume.
    std::weak_ptr<engine::FloatTween> musicFade;
};

State& GetState() {
    return engine::ResettableState<State>();
}

// A key that was never stored reads as 1, so the switch starts on. A stored 0, or any number other
// than 1, means off.
bool ReadSwitch(const char* key) { return engine::Prefs().GetInt(key, 1) == 1; }

void StoreSwitch(const char* key, bool enabled) {
    engine::Prefs().SetInt(key, enabled ? 1 : 0);
    (void)engine::Prefs().Save();  // a failed save logs itself; the switch still applies
}

// With no fade left to lock, this only resets the pointer, so it can be called at any time.
void KillMusicFade() {
    if (auto fade = GetState().musicFade.lock()) fade->Kill();
    GetState().musicFade.reset();
}

// Fades write nothing audible while music is off, so switching it off mid-fade stays silent.
float MusicGain() { return GetState().isMusicEnable ? 1.0f : 0.0f; }

// Source and entry are read afresh because the fade-out before this takes time, in which the
// source may have gone or another entry may have been chosen.
void FadeInCurrent() {
    State& state = GetState();
    engine::AudioSource* source = state.musicAudioSource.Get();
    const AudioManager::Entry entry = state.currentMusic;
    if (!source || !entry || !entry->AudioClip) return;
    source->clip = entry->AudioClip;
    source->loop = true;
    // Silent before Play, so the new clip is not heard at the old volume; the fade then heads for
    // the entry's own volume.
    source->volume = 0;
    source->Stop();  // from its beginning
    source->Play();
    auto fade = engine::AudioFade::Volume(*source, entry->Volume, AudioManager::FadeSeconds, MusicGain);
    state.musicFade = fade;
}

std::string Describe(std::string_view category, std::string_view name) {
    return "(" + engine::ShortenForLog(category, MaxShown) + "," + engine::ShortenForLog(name, MaxShown) + ")";
}

}  // namespace

bool AudioManager::IsSoundsEnable() { return GetState().isSoundsEnable; }
bool AudioManager::IsMusicEnable() { return GetState().isMusicEnable; }
const std::vector<AudioManager::Entry>& AudioManager::AllSongs() { return GetState().allSongs; }
const std::map<std::string, std::vector<AudioManager::Entry>, std::less<>>& AudioManager::AllSongsByCategory() {
    return GetState().allSongsByCategory;
}
AudioManager::Entry AudioManager::CurrentMusic() { return GetState().currentMusic; }
bool AudioManager::IsInitialized() { return GetState().isInitialized; }

engine::Task<void> AudioManager::Init() {
    State& state = GetState();
    state.isSoundsEnable = ReadSwitch(SoundKey);
    state.isMusicEnable = ReadSwitch(MusicKey);

    // Emptied first, so a repeated Init rebuilds the catalogue instead of doubling it.
    state.allSongs.clear();
    for (auto& entry : engine::Assets::LoadAll<BaseAudio>(CatalogueFolder)) state.allSongs.push_back(std::move(entry));

    state.allSongsByCategory.clear();
    for (const Entry& entry : state.allSongs) {
        // One bad entry must not cost the whole catalogue: it stays reachable by its name only.
        if (entry->Category.empty()) {
            engine::LogError("AudioManager", "catalogue entry \"" + engine::ShortenForLog(entry->Name, MaxShown) +
                                                 "\" (" + entry->assetPath() +
                                                 ") has no category; it plays by name only");
            continue;
        }
        state.allSongsByCategory[entry->Category].push_back(entry);
    }
    state.isInitialized = true;
    co_return;
}

void AudioManager::SetAudioSource(engine::AudioSource* soundAudioSource, engine::AudioSource* musicAudioSource) {
    State& state = GetState();
    // Ended before the sources change, because a running fade belongs to the old music source.
    KillMusicFade();
    state.soundAudioSource = soundAudioSource;
    state.musicAudioSource = musicAudioSource;
    // Looked up by name with an empty category, since a category would draw a random entry and
    // could change the music.
    if (state.currentMusic) PlayMusic({}, state.currentMusic->Name);
}

// A category that has entries decides alone, and the name is then ignored. An unknown category
// falls through to the name: "Menu" with "Theme" finds Theme if no entry is in Menu. A name gives
// the first match and only if it has a clip, while a category draw may return an entry without
// one, so callers check for it.
AudioManager::Entry AudioManager::GetAudio(std::string_view category, std::string_view name, std::string* error) {
    State& state = GetState();
    std::string reason;
    if (category.empty() && name.empty()) {
        reason = "Category and Name is null";
    } else if (auto found = state.allSongsByCategory.find(category);
               !category.empty() && found != state.allSongsByCategory.end() && !found->second.empty()) {
        const auto& list = found->second;
        // The index has to stay below the size: three entries give Range(0, 3) and need an index
        // from 0 to 2.
        return list[static_cast<std::size_t>(engine::GlobalRandom().Range(0, static_cast<int>(list.size())))];
    } else if (!name.empty()) {
        auto byName = std::find_if(state.allSongs.begin(), state.allSongs.end(),
                                   [name](const Entry& e) { return e->Name == name; });
        if (byName != state.allSongs.end() && (*byName)->AudioClip) return *byName;
    }
    if (reason.empty()) reason = "Audio " + Describe(category, name) + " was not found";
    if (error)
        *error = reason;
    else
        engine::LogError("AudioManager", reason);
    return nullptr;
}

void AudioManager::PlayMusic(std::string_view category, std::string_view name) {
    State& state = GetState();
    if (!state.isInitialized) {
        engine::LogError("Brisel", "You need init AudioManager before use");
        return;
    }
    std::string error;
    Entry entry = GetAudio(category, name, &error);
    if (!entry) {
        engine::LogError("AudioManager", error);
        return;
    }
    if (!entry->AudioClip) {
        // A clip-less entry would leave the music source silent; the music playing now goes on.
        engine::LogError("AudioManager", "Audio " + Describe(category, name) + " chose \"" +
                                             engine::ShortenForLog(entry->Name, MaxShown) + "\", which has no clip");
        return;
    }
    // Recorded before the source and switch checks, so a choice made with music off or without a
    // source is still there for the next SetAudioSource.
    state.currentMusic = entry;

    engine::AudioSource* source = state.musicAudioSource.Get();
    if (!source || !state.isMusicEnable) return;

    KillMusicFade();
    // A source without a clip has nothing to fade, so its fade-out gets 0 seconds. Otherwise it is
    // 2 seconds out, then 2 seconds in for the next entry.
    const float outSeconds = source->clip ? FadeSeconds : 0.0f;
    auto fadeOut = engine::AudioFade::Volume(*source, 0, outSeconds, MusicGain);
    // The entry current when the fade ends plays, so the last of several quick calls wins.
    fadeOut->OnComplete([] { FadeInCurrent(); });
    state.musicFade = fadeOut;
}

void AudioManager::PlaySound(std::string_view category, std::string_view name, bool stopOther, float volume) {
    State& state = GetState();
    if (!state.isInitialized) {
        engine::LogError("Brisel", "You need init AudioManager before use");
        return;
    }
    engine::AudioSource* source = state.soundAudioSource.Get();
    // Tested before the lookup, so switched-off sounds cost no search and log no missing entry.
    if (!state.isSoundsEnable || !source) return;
    std::string error;
    Entry entry = GetAudio(category, name, &error);
    if (!entry) {
        engine::LogError("AudioSource", error);
        return;
    }
    if (!entry->AudioClip) {
        engine::LogError("AudioSource", "Audio " + Describe(category, name) + " chose \"" +
                                            engine::ShortenForLog(entry->Name, MaxShown) + "\", which has no clip");
        return;
    }
    if (stopOther) source->Stop();
    // The two volumes multiply: an entry at 0.5 played with 0.5 gives 0.25.
    source->PlayOneShot(entry->AudioClip, entry->Volume * volume);
}

void AudioManager::PlayButtonClick() { PlaySound(ButtonClickCategory); }

// Takes effect from the next PlaySound; a one-shot already playing is not stopped here.
void AudioManager::SetSoundsEnabled(bool enabled) {
    StoreSwitch(SoundKey, enabled);
    GetState().isSoundsEnable = enabled;
}

void AudioManager::SetMusicEnabled(bool enabled) {
    StoreSwitch(MusicKey, enabled);
    GetState().isMusicEnable = enabled;
    SetActive(enabled);
}

void AudioManager::SetActive(bool active) {
    State& state = GetState();
    engine::AudioSource* source = state.musicAudioSource.Get();
    // Without a chosen entry there is no volume to return to, so nothing is changed.
    if (!state.currentMusic || !source) return;
    // Only the volume changes; the source is neither stopped nor started here.
    source->volume = active ? state.currentMusic->Volume : 0.0f;
}

}  // namespace Brisel::Sdk
