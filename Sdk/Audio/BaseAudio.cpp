/*
 * Registers the fields of a catalogue entry for reflection and gives the volume a range of 0 to 1.
 */
#include "Sdk/Audio/BaseAudio.h"

namespace Brisel::Sdk {

void BaseAudio::Reflect(engine::TypeBuilder<BaseAudio>& type) {
    type.Field("Name", &BaseAudio::Name);
    type.Field("Category", &BaseAudio::Category);
    type.Field("NameInStreamingAssets", &BaseAudio::NameInStreamingAssets);
    type.Field("AudioClip", &BaseAudio::AudioClip);
    type.Field("Volume", &BaseAudio::Volume).Range(0, 1);
}

}  // namespace Brisel::Sdk
