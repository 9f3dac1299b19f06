#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {
class Text;
}

namespace Vorlun::UI {

// Keeps a slider on two decimals (halves to even) and shows that value in its label.
class SliderValue : public engine::Component {
public:
    engine::Ref<engine::Text> ValueText;
    float value = 0;  // the last value read

    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<SliderValue>& type);

private:
    bool reported_ = false;
};

}  // namespace Vorlun::UI
