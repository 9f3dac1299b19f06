/*
 * Connects the rendering code to the engine: one function names its types to the registry, the
 * other hangs its per-frame work on the runtime's stages. Within a frame, videos advance in the
 * input stage, cameras render after the frame callbacks, and a waiting screen change is applied at
 * the end. The recorded output is cleared through a reset hook, which leaves the stage hooks
 * installed.
 */
#include "Engine/Rendering/RenderingTypes.h"

#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/AmbientOcclusion.h"
#include "Engine/Rendering/Bloom.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/ChromaticAberration.h"
#include "Engine/Rendering/ColorGrading.h"
#include "Engine/Rendering/Grain.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/MotionBlur.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/Rendering/PostProcessProfile.h"
#include "Engine/Rendering/PostProcessStack.h"
#include "Engine/Rendering/RenderStub.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/Rendering/Renderer.h"
#include "Engine/Rendering/SkinnedMeshRenderer.h"
#include "Engine/Rendering/TextMesh.h"
#include "Engine/Rendering/Texture.h"
#include "Engine/Rendering/VideoClip.h"
#include "Engine/Rendering/VideoPlayer.h"
#include "Engine/Rendering/Vignette.h"
#include "Engine/Rendering/Volume.h"

namespace engine {

void RegisterRenderingTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<Texture>("Texture");
    r.Add<Material::ColorEntry>("MaterialColor");
    r.Add<Material::FloatEntry>("MaterialFloat");
    r.Add<Material::IntEntry>("MaterialInt");
    r.Add<Material::VectorEntry>("MaterialVector");
    r.Add<Material::TextureEntry>("MaterialTexture");
    r.Add<Material>("Material");
    r.Add<Camera>("Camera");
    // Renderer is added ahead of SkinnedMeshRenderer, whose Reflect names it as its base; keep
    // that order when adding types.
    r.Add<Renderer>("Renderer");
    r.Add<MeshRenderer>("MeshRenderer");
    r.Add<TextMesh>("TextMesh");
    r.Add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    r.Add<ParticleSystem>("ParticleSystem");
    r.Add<Light>("Light");
    r.Add<FloatParameter>("FloatParameter");
    r.Add<IntParameter>("IntParameter");
    r.Add<BoolParameter>("BoolParameter");
    r.Add<PostProcessEffect>("PostProcessEffect");
    r.Add<ColorGrading>("ColorGrading");
    r.Add<Bloom>("Bloom");
    r.Add<Grain>("Grain");
    r.Add<MotionBlur>("MotionBlur");
    r.Add<AmbientOcclusion>("AmbientOcclusion");
    r.Add<ChromaticAberration>("ChromaticAberration");
    r.Add<Vignette>("Vignette");
    r.Add<PostProcessProfile>("PostProcessProfile");
    // The registered name differs from the class name, so a lookup by name must use
    // PostProcessVolume.
    r.Add<Volume>("PostProcessVolume");
    r.Add<VideoClip>("VideoClip");
    r.Add<VideoPlayer>("VideoPlayer");
}

void InstallRendering() {
    // The flag lasts as long as the process and a reset does not clear it. Without it, a second
    // call would add the same work again, and videos would advance by twice the frame time.
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Videos advance at the start of a frame by that frame's unscaled time, as sounds do, so the
    // frame callbacks read the position of the frame they run in.
    Runtime::Get().AddHook(Stage::Input, [] { VideoPlayer::AdvanceAll(Time::unscaledDeltaTime()); });
    // A post-render hook that requests a new resolution still reads the old one, as the request
    // waits for the end-of-frame step below.
    Runtime::Get().AddHook(Stage::AfterFrame, [] { RenderStub::RenderFrame(); });
    // A resolution or mode change lands between frames, never inside one.
    Runtime::Get().AddHook(Stage::EndOfFrame, [] { Screen::ApplyPending(); });
    // Clears the recorded hook calls and post-process renders, so that counts start again from
    // zero after a reset.
    RegisterResetHook([] {
        RenderStub::Reset();
        PostProcessStack::ClearRenders();
    });
}

}  // namespace engine
