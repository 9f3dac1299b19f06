#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

namespace Brisel::Sdk::UI::Canvas::Scripts {

// Creates the SDK canvas in its scene and hands it to CommonPopUpManager; the canvas brings an
// event system for scenes that have none.
class CanvasUIInitController : public engine::Component {
public:
    static constexpr const char* CanvasTemplate = "CanvasUIPrefab";
    static constexpr const char* CanvasName = "BriselSdkCanvas";

    bool createEventSystemIfNotExists = true;
    engine::Ref<engine::GameObject> parentForCanvas;  // this object when not set

    void OnCreate() override;

    static void Reflect(engine::TypeBuilder<CanvasUIInitController>& type);
};

}  // namespace Brisel::Sdk::UI::Canvas::Scripts
