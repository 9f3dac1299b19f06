/*
 * Raises the two global script flags when the scene starts, and registers the rig's references and
 * flags by name with the type registry.
 */
#include "Core/Base/Managers/MainScripts/ScriptManager.h"

#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Volume.h"

namespace Vorlun::Systems {

void ScriptManager::OnSceneStarted() {
    // Both flags default to false, so a held item reading them earlier finds them down.
    // LockPlayerControls of the game manager later overwrites ScriptGlobalState with its
    // Controller argument.
    ScriptEnabledGlobal = true;
    ScriptGlobalState = true;
}

void ScriptManager::Reflect(engine::TypeBuilder<ScriptManager>& type) {
    type.Field("m_GameManager", &ScriptManager::m_GameManager);
    type.Field("MainCamera", &ScriptManager::MainCamera);
    type.Field("ArmsCamera", &ScriptManager::ArmsCamera);
    type.Field("MainPostProcess", &ScriptManager::MainPostProcess);
    type.Field("ArmsPostProcess", &ScriptManager::ArmsPostProcess);
    type.Field("AmbienceSource", &ScriptManager::AmbienceSource);
    type.Field("SoundEffects", &ScriptManager::SoundEffects);
    type.Field("ScriptEnabledGlobal", &ScriptManager::ScriptEnabledGlobal);
    type.Field("ScriptGlobalState", &ScriptManager::ScriptGlobalState);
    type.Field("IsExamineRaycast", &ScriptManager::IsExamineRaycast);
    type.Field("IsGrabRaycast", &ScriptManager::IsGrabRaycast);
}

}  // namespace Vorlun::Systems
