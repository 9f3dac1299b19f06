#pragma once

#include "Engine/Rendering/PostProcessEffectRenderer.h"
#include "Engine/Rendering/PostProcessRenderContext.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class Camera;
class PostProcessProfile;

// Runs the custom full-screen effects: after a camera renders, each enabled effect of the profiles
// of the enabled volumes on the camera's object that has a registered renderer draws into a
// context. Effects without a renderer (the built-in kinds) are values only. Each render is kept
// (the latest ones) so tests can read the passes, targets and parameters.
class PostProcessStack {
public:
    struct Render {
        std::string camera;  // the camera object's path
        std::string effect;  // the settings' registered type name
        PostProcessRenderContext context;
    };
    static constexpr std::size_t MaxRecordedRenders = 64;

    template <typename Settings, typename Renderer>
    static void RegisterRenderer() {
        Register(std::type_index(typeid(Settings)), [] { return std::make_unique<Renderer>(); });
    }
    static bool HasRenderer(const PostProcessEffect& settings);

    // The enabled custom effects of one profile, in profile order, into `context`.
    static void RenderProfile(const PostProcessProfile& profile, PostProcessRenderContext& context);
    // After `camera` rendered its frame (the render stub calls it).
    static void RenderCamera(Camera& camera);

    static const std::deque<Render>& renders();
    static void ClearRenders();

private:
    static void Register(std::type_index settings, std::function<std::unique_ptr<PostProcessEffectRenderer>()> make);
};

}  // namespace engine
