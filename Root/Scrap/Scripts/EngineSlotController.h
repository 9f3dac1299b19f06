#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/ITriggerListener.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class Tween;
}  // namespace engine

namespace Root::Scrap::Scripts {

class EngineController;

// A socket an engine belongs in. It shows emptyMaterials until its engine is returned; when the
// player walks in dragging that engine, the prop is dropped and moved into place over 2 s, and the
// engine is recorded. An installation cut short (the scene ends, the engine or the socket goes,
// the app quits) is recorded at once, so the engine is never lost.
class EngineSlotController : public engine::Component, public engine::ITriggerListener {
public:
    static constexpr float InstallSeconds = 2.0f;  // scaled

    std::string engineName;
    std::vector<std::shared_ptr<engine::Material>> emptyMaterials;
    // The renderer's authored materials, captured at start.
    std::vector<std::shared_ptr<engine::Material>> _defaultMaterials;

    void OnStart() override;
    void OnDestroy() override;
    void OnQuit() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Installations whose move has not ended yet.
    int PendingInstalls() const { return static_cast<int>(installs_.size()); }
    // The engine of a running installation is going away.
    void EngineGone(EngineController& engine);

    static void Reflect(engine::TypeBuilder<EngineSlotController>& type);

private:
    struct Install {
        engine::Ref<EngineController> engine;
        std::vector<std::shared_ptr<engine::Tween>> tweens;
    };

    void BeginInstall(EngineController& engine);
    // Ends the installation of that engine (a no-op once it has ended).
    void Complete(const engine::Ref<EngineController>& engine);
    void Finish(Install& install);
    void FinishAll();
    void ShowMaterials(const std::vector<std::shared_ptr<engine::Material>>& materials);

    std::vector<Install> installs_;
};

}  // namespace Root::Scrap::Scripts
