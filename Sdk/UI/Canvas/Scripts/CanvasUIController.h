#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <vector>

namespace Brisel::Sdk::UI::Canvas::Scripts {

// Base of the SDK's canvas windows: each window joins the open list when created and leaves it when
// it closes or goes with its scene.
class CanvasUIController : public engine::Component {
public:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // Deactivates and destroys the window.
    void Close();

    // The open windows, oldest first.
    static std::vector<CanvasUIController*> ActiveUIControllers();

    static void Reflect(engine::TypeBuilder<CanvasUIController>& type);

private:
    bool closed_ = false;
};

}  // namespace Brisel::Sdk::UI::Canvas::Scripts
