/*
 * Plays a creature's footsteps in one of two modes. With eventBasedFootsteps off, OnFrame times
 * them by the agent's speed; with it on, each PlayFootstep call plays one. Both take a clip from
 * ChooseClip, which prefers the clips GetSurfaceFootsteps finds for the ground below and may fall
 * back to the default ones, and both end in Play. OnFrame keeps isWalking current in either mode,
 * because PlayFootstep takes its volume from it.
 */
#include "Core/Base/NPC/NPCFootsteps.h"

#include "Core/Helpers/Utilities.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Terrain.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/Texture.h"

#include <algorithm>
#include <optional>

namespace Vorlun::Systems {

namespace {
constexpr const char* Tag = "NPCFootsteps";

using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;
using Textures = std::vector<std::shared_ptr<engine::Texture>>;

// A missing texture (empty slot) matches nothing, not another empty slot.
bool Holds(const Textures& textures, const engine::Texture* texture) {
    if (!texture) return false;
    // Matches the same texture object, not an equal picture.
    return std::any_of(textures.begin(), textures.end(), [&](const auto& t) { return t.get() == texture; });
}
}  // namespace

// Missing parts are reported once here; OnFrame and Play later just return without them.
void NPCFootsteps::OnStart() {
    agent = gameObject().GetComponent<engine::NavMeshAgent>();
    if (!agent) engine::LogError(Tag, "\"" + gameObject().Path() + "\" has no NavMeshAgent; its timed footsteps are off.");
    if (!footstepsAudio)
        engine::LogError(Tag, "footstepsAudio is not set on \"" + gameObject().Path() + "\"; it plays no footsteps.");
}

void NPCFootsteps::OnFrame() {
    const engine::NavMeshAgent* a = agent.Get();
    if (!a) return;
    const float speed = a->velocity().Magnitude();
    // Set before the return below, or event footsteps would keep an outdated gait. A speed equal
    // to walkVelocity still counts as walking.
    isWalking = speed <= walkVelocity;
    // waitTime is kept while the creature is too slow: one that stops 0.3 s into a 0.5 s wait
    // steps again after 0.2 s more of moving.
    if (speed <= playVelocity || eventBasedFootsteps) return;

    waitTime += engine::Time::deltaTime();
    if (waitTime < nextWait) return;
    if (std::shared_ptr<engine::AudioClip> clip = ChooseClip()) {
        Play(clip, isWalking);
        // The wait follows the gait of the step just played, so a change from walk to run alters
        // the rhythm only after the next step.
        nextWait = isWalking ? walkNextWait : runNextWait;
    }
    // Reset even when no clip was found, so the ground is not probed again until another nextWait
    // has passed.
    waitTime = 0;
}

void NPCFootsteps::PlayFootstep() {
    // Clip events are ignored in timed mode, which would otherwise sound a step twice. There is no
    // speed test here, so an event plays its step even at a standstill.
    if (!eventBasedFootsteps) return;
    if (std::shared_ptr<engine::AudioClip> clip = ChooseClip()) Play(clip, isWalking);
}

// An empty result covers no ground, an unsuitable surface and no matching entry alike; ChooseClip
// treats them the same.
std::vector<std::shared_ptr<engine::AudioClip>> NPCFootsteps::GetSurfaceFootsteps() {
    const engine::Transform& t = transform();
    // Down is the creature's own, opposite to its up axis, so the ray tilts with it.
    const engine::Vector3 down = (-t.up()).Normalized();
    const std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(t.position(), down, groundRay, footstepsMask);
    if (!hit || !hit->collider) return {};
    const engine::GameObject& ground = hit->collider->gameObject();
    // The mask holds one bit per layer: ground on layer 8 needs bit 256. The test is made on the
    // object whose textures are read below.
    if ((footstepsMask & (1u << ground.layer())) == 0) return {};

    // The collider may itself be the terrain; otherwise a terrain on the same object is used.
    const auto* terrain = dynamic_cast<const engine::Terrain*>(hit->collider);
    if (!terrain) terrain = ground.GetComponent<engine::Terrain>();
    // The ground's textures do not change between entries: look them up once.
    std::shared_ptr<engine::Texture> terrainTexture;
    // May collect null textures from materials without one; Holds never matches those.
    Textures meshTextures;
    if (terrain) {
        terrainTexture = Kestrane::Utility::Utilities::TerrainPosToTex(terrain, t.position());
    } else if (auto* renderer = ground.GetComponent<engine::MeshRenderer>()) {
        for (const auto& material : renderer->sharedMaterials())
            if (material) meshTextures.push_back(material->mainTexture());
    } else {
        return {};
    }

    for (const Footstep& entry : npcFootsteps) {
        const bool matches =
            terrain ? Holds(entry.GroundTextures, terrainTexture.get())
                    : std::any_of(meshTextures.begin(), meshTextures.end(),
                                  [&](const auto& texture) { return Holds(entry.GroundTextures, texture.get()); });
        // The first matching entry wins. If its StepSounds is empty, ChooseClip goes on to the
        // default clips, not to a later entry.
        if (matches) return entry.StepSounds;
    }
    return {};
}

std::shared_ptr<engine::AudioClip> NPCFootsteps::ChooseClip() {
    Clips clips = GetSurfaceFootsteps();
    if (clips.empty()) {
        // With no surface clips and the default ones absent or not allowed, the step is silent.
        if (defaultFootsteps.empty() || !allowDefaultFootsteps) return nullptr;
        clips = defaultFootsteps;
    }
    // The top is excluded, so 4 clips give 0 to 3. A drawn slot may be empty, and the callers
    // treat that null as no clip.
    const int index = rand.Range(0, static_cast<int>(clips.size()));
    if (index < 0 || index >= static_cast<int>(clips.size())) return nullptr;
    return clips[static_cast<size_t>(index)];
}

void NPCFootsteps::Play(const std::shared_ptr<engine::AudioClip>& clip, bool walking) {
    engine::AudioSource* source = footstepsAudio.Get();
    if (!source) return;
    source->PlayOneShot(clip, walking ? volumeWalk : volumeRun);
}

void NPCFootsteps::Footstep::Reflect(engine::TypeBuilder<Footstep>& type) {
    type.Field("GroundTextures", &Footstep::GroundTextures);
    type.Field("StepSounds", &Footstep::StepSounds);
}

// The agent, the wait timers and isWalking are not registered, as they are worked out during play.
void NPCFootsteps::Reflect(engine::TypeBuilder<NPCFootsteps>& type) {
    type.Field("footstepsMask", &NPCFootsteps::footstepsMask);
    type.Field("footstepsAudio", &NPCFootsteps::footstepsAudio);
    type.Field("groundRay", &NPCFootsteps::groundRay);
    type.Field("npcFootsteps", &NPCFootsteps::npcFootsteps);
    type.Field("defaultFootsteps", &NPCFootsteps::defaultFootsteps);
    type.Field("allowDefaultFootsteps", &NPCFootsteps::allowDefaultFootsteps);
    type.Field("eventBasedFootsteps", &NPCFootsteps::eventBasedFootsteps);
    type.Field("playVelocity", &NPCFootsteps::playVelocity);
    type.Field("walkVelocity", &NPCFootsteps::walkVelocity);
    type.Field("volumeWalk", &NPCFootsteps::volumeWalk);
    type.Field("volumeRun", &NPCFootsteps::volumeRun);
    type.Field("walkNextWait", &NPCFootsteps::walkNextWait);
    type.Field("runNextWait", &NPCFootsteps::runNextWait);
    type.Method("PlayFootstep", &NPCFootsteps::PlayFootstep);  // the walk and run clips' event
}

}  // namespace Vorlun::Systems
