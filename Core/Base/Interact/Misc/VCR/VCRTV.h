#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"

#include <cstdint>
#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
class Light;
class Material;
class MeshRenderer;
class RenderTexture;
class Texture;
class VideoClip;
class VideoPlayer;
}  // namespace engine

namespace Vorlun::Systems {

class VCRPlayer;

// The VHS player's television: plays the inserted tape into a render texture shown on its screen,
// shows an on-screen picture when no video plays, and reports the playing time and the tape's end
// to the player. The player saves its power and frame; it has no block of its own.
class VCRTV : public engine::Component {
public:
    // The on-screen pictures. Stored as ints: only append.
    enum class OSD { NoInput = 0, InsertTape = 1, Zero = 2, Pause = 3, Stop = 4, Rewind = 5 };

    struct TextureSize {
        int x = 512;
        int y = 512;
        static void Reflect(engine::TypeBuilder<TextureSize>& type) {
            type.Field("x", &TextureSize::x).Range(1, 8192);
            type.Field("y", &TextureSize::y).Range(1, 8192);
        }
    };

    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::AudioSource> videoAudio;
    engine::Ref<engine::AudioSource> soundsAudio;
    TextureSize renderTextureSize;

    // ---- Pictures
    std::shared_ptr<engine::Texture> NoInput;
    std::shared_ptr<engine::Texture> InsertTape;
    std::shared_ptr<engine::Texture> ZeroZero;
    std::shared_ptr<engine::Texture> Paused;
    std::shared_ptr<engine::Texture> Stop;
    std::shared_ptr<engine::Texture> Rewind;

    // ---- Screen and lights
    engine::Ref<engine::MeshRenderer> PowerButton;  // its "_EMISSION" keyword shows the power
    engine::Ref<engine::MeshRenderer> Display;
    engine::Ref<engine::Light> PowerLight;
    engine::Ref<engine::Light> DisplayLight;
    engine::Color DisplayNoTape{0, 0, 1, 1};
    engine::Color DisplayPlaying{1, 1, 1, 1};
    std::shared_ptr<engine::Material> OffMaterial;
    std::shared_ptr<engine::Material> RenderMaterial;

    // ---- Sounds and start-up
    std::shared_ptr<engine::AudioClip> OnSound;
    std::shared_ptr<engine::AudioClip> OffSound;
    bool TurnOn = false;

    // Run-time state.
    engine::Ref<VCRPlayer> VCR;  // set by the player when it starts
    bool isOn = false;
    bool hasInput = false;  // the player is on
    bool hasTape = false;
    bool isTapeSet = false;  // the clip has been given to the video player
    bool isStarted = false;
    bool isRender = false;  // the screen shows the render texture rather than a picture
    std::shared_ptr<engine::VideoClip> lastClip;
    int64_t lastFrame = 0;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    std::shared_ptr<engine::Texture> osdTex;

    // ---- Driven by the player
    void SetInput(bool state);
    void SetVideoSource(bool state, bool changeOSD);
    void PlayVideo(std::shared_ptr<engine::VideoClip> clip);
    void PauseVideo();
    // The player's restore: the clip paused at `frame`, the Pause picture when `on`.
    void PauseVideoAT(int64_t frame, std::shared_ptr<engine::VideoClip> clip, bool on);
    void SetOsdScreen(OSD screen);

    // ---- Power
    // The power button: a toggle.
    void PowerOnOff(bool clickSound);
    // Idempotent: setting the state it already has does nothing, so a restore and a start-up
    // switch can both run.
    void SetPower(bool on, bool clickSound);
    // The player's restore: the saved power wins over TurnOn, also when this starts later.
    void RestorePower(bool on);
    void EnableScreen(bool enable);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<VCRTV>& type);

private:
    engine::Routine PlayRoutine();
    // The clip, its sound on videoAudio and its picture in the render texture.
    void LoadClip(std::shared_ptr<engine::VideoClip> clip);
    void ShowOnScreen(std::shared_ptr<engine::Texture> texture);
    std::shared_ptr<engine::Texture> PictureOf(OSD screen) const;

    bool powerRestored_ = false;
};

}  // namespace Vorlun::Systems
