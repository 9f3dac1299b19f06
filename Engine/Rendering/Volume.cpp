#include "Engine/Rendering/Volume.h"

namespace engine {

std::shared_ptr<PostProcessProfile> Volume::profile() {
    if (!sharedProfile) return nullptr;
    if (!HasInstantiatedProfile()) {
        ownProfile_ = std::make_shared<PostProcessProfile>(*sharedProfile);
        sharedProfile = ownProfile_;
    }
    return sharedProfile;
}

void Volume::SetProfile(std::shared_ptr<PostProcessProfile> profile) {
    sharedProfile = std::move(profile);
    ownProfile_ = sharedProfile;  // what the game hands over is the volume's own
}

}  // namespace engine
