#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UIDocument/UIDocument.h"

namespace Brisel::Sdk {

// Prepares a scene's UI documents and tells once when its document has been laid out for the first
// time.
class UIInitializeController : public engine::Component {
public:
    // Raised at most once per start of the component, in the first frame the root has a width.
    static engine::Event<>& OnUIInitialized();
    // False while the component waits for the first layout.
    static bool IsStarted();

    engine::Ref<engine::UIDocument> Document;  // may be empty

    void OnStart() override;
    void OnFrame() override;

    static constexpr int TargetFrameRate = 120;

    static void Reflect(engine::TypeBuilder<UIInitializeController>& type);

private:
    // Documents take pointer events straight from the dispatch; the canvas event system of this
    // object is kept for the canvas side.
    engine::Ref<engine::EventSystem> _eventSystem;
};

}  // namespace Brisel::Sdk
