#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Root::Hints::Scripts {

// A piece of scrap lying in the world. "Use" puts it into the quick inventory when a slot is free;
// a piece that is carried or was recycled hides at scene start. Its id marks it recycled for good,
// so every scrap object of every scene carries its own.
class ScrapController : public engine::Component {
public:
    std::string scrapId;

    void OnStart() override;
    // The crosshair interaction's message.
    void UseObject();
    // The editor's add and reset hook: a fresh id, the 36-character hyphenated GUID form.
    void Reset();

    static void Reflect(engine::TypeBuilder<ScrapController>& type);
};

}  // namespace Root::Hints::Scripts
