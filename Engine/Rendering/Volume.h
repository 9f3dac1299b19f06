#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/PostProcessProfile.h"

#include <memory>

namespace engine {

// A post-process volume. Its profile asset is shared until profile() is asked, which gives the
// volume its own copy, so changing one volume's effects leaves other users of the asset alone.
class Volume : public Component {
public:
    std::shared_ptr<PostProcessProfile> sharedProfile;
    bool isGlobal = true;
    float weight = 1;  // 0-1
    float priority = 0;

    // The volume's own profile (copied on first use); none without a profile.
    std::shared_ptr<PostProcessProfile> profile();
    void SetProfile(std::shared_ptr<PostProcessProfile> profile);
    bool HasInstantiatedProfile() const { return ownProfile_ && ownProfile_ == sharedProfile; }

    static void Reflect(TypeBuilder<Volume>& type) {
        type.Field("profile", &Volume::sharedProfile);
        type.Field("isGlobal", &Volume::isGlobal);
        type.Field("weight", &Volume::weight).Range(0, 1);
        type.Field("priority", &Volume::priority);
    }

private:
    std::shared_ptr<PostProcessProfile> ownProfile_;
};

}  // namespace engine
