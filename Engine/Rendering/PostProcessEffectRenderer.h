#pragma once

namespace engine {

class PostProcessEffect;
class PostProcessRenderContext;

// Draws one custom full-screen effect from its settings. The stack makes one renderer per effect
// kind (registered with PostProcessStack) and hands it the settings of the profile it renders.
class PostProcessEffectRenderer {
public:
    virtual ~PostProcessEffectRenderer() = default;
    virtual void Render(PostProcessRenderContext& context) = 0;
    // Set by the stack before each Render.
    const PostProcessEffect* baseSettings = nullptr;
};

// The same with the settings typed.
template <typename Settings>
class PostProcessEffectRendererOf : public PostProcessEffectRenderer {
public:
    const Settings& settings() const { return *static_cast<const Settings*>(baseSettings); }
};

}  // namespace engine
