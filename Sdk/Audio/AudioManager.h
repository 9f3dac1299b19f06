#pragma once

#include "Sdk/Audio/BaseAudio.h"

#include "Engine/Tasks/Task.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
}

namespace Brisel::Sdk {

// The SDK's music and sound catalogue with its two switches. Plays through the two sources the
// scene's AudioController hands over: one-shots on the sound source, looping music with fades on
// the music source. Static, for the process; the sources belong to their scene.
class AudioManager {
public:
    using Entry = std::shared_ptr<const BaseAudio>;

    static constexpr const char* SoundKey = "x_sound_enabled";
    static constexpr const char* MusicKey = "x_music_enabled";
    static constexpr const char* CatalogueFolder = "Audio";  // the catalogue's assets, directly in it
    static constexpr const char* ButtonClickCategory = "ButtonClick";
    static constexpr float FadeSeconds = 2;

    static bool IsSoundsEnable();
    static bool IsMusicEnable();
    static const std::vector<Entry>& AllSongs();
    static const std::map<std::string, std::vector<Entry>, std::less<>>& AllSongsByCategory();

    // Reads the switches and (re)loads the catalogue. Completes at once.
    static engine::Task<void> Init();
    // Takes over the scene's sources (either may be none); a current music plays again on the new one.
    static void SetAudioSource(engine::AudioSource* soundAudioSource, engine::AudioSource* musicAudioSource);

    // An entry by category (a random one of it), else by name. An empty text means none.
    // Cross-fades the music source to it and remembers it, also while music is off.
    static void PlayMusic(std::string_view category = {}, std::string_view name = {});
    // Plays an entry once at its volume × `volume`; `stopOther` first cuts what the source plays.
    // Never fails: problems are logged.
    static void PlaySound(std::string_view category = {}, std::string_view name = {}, bool stopOther = false,
                          float volume = 1);
    static void PlayButtonClick();

    // The chosen entry, or none with the reason in `error` (logged when `error` is not given).
    static Entry GetAudio(std::string_view category, std::string_view name, std::string* error = nullptr);

    // Store the switch at once (saved) and apply it.
    static void SetSoundsEnabled(bool enabled);
    static void SetMusicEnabled(bool enabled);
    // The music source's volume to the current entry's (active) or 0, without a fade.
    static void SetActive(bool active);

    // The last music chosen, kept across scenes.
    static Entry CurrentMusic();
    static bool IsInitialized();
};

}  // namespace Brisel::Sdk
