/*
 * Plays one clip at the prop's position per grab: the drag call sets a mark that mutes repeats
 * until release clears it. A Once sound sets a second mark that release leaves alone, so later
 * grabs stay silent too.
 */
#include "Core/Base/DragRigidbody/DragSound.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"

namespace Vorlun::Systems {

void DragSound::OnRigidbodyDrag() {
    if (isPlayedOnce) return;
    if (soundType == DragSoundType::Once) {
        if (isPlayed) return;
        isPlayed = true;
    }
    if (dragSound) engine::AudioSource::PlayClipAtPoint(dragSound, transform().position(), dragVolume);
    isPlayedOnce = true;
}

void DragSound::OnRigidbodyRelease() { isPlayedOnce = false; }

void DragSound::Reflect(engine::TypeBuilder<DragSound>& type) {
    type.Field("soundType", &DragSound::soundType);
    type.Field("dragSound", &DragSound::dragSound);
    type.Field("dragVolume", &DragSound::dragVolume);
    // Saved, so a Once sound stays spent after a load.
    type.Field("isPlayed", &DragSound::isPlayed).Saveable();
    type.Method("OnRigidbodyDrag", &DragSound::OnRigidbodyDrag);
    type.Method("OnRigidbodyRelease", &DragSound::OnRigidbodyRelease);
}

}  // namespace Vorlun::Systems
