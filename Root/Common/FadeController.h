#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Image.h"

// Fades its scene in from black when the scene starts: the panel's alpha falls from 1 to 0 over
// Duration seconds of physics steps, then the panel goes away.
class FadeController : public engine::Component {
public:
    void OnStart() override;

    static void Reflect(engine::TypeBuilder<FadeController>& type);

    // ---- Editor fields
    engine::Ref<engine::Image> FadePanel;
    float Duration = 1.0f;  // scaled seconds; 0 or less shows the scene at once

private:
    engine::Routine FadeOut();
    void Finish(engine::Image& panel);
};
