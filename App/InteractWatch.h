#pragma once

#include "Engine/Core/Ref.h"

#include <string>

namespace Vorlun::Systems {
class Vorlun_GameManager;
}

// The runner's lines of the crosshair's HUD, printed as they change: the title of the object in
// sight, its prompt rows (each word with the name of the control its glyph shows) and the name of
// the object being examined. Those HUD texts stay quiet; these lines say what the player sees.
class InteractWatch {
public:
    // After each frame.
    void Poll();

private:
    void Report(std::string& last, std::string line);

    engine::Ref<Vorlun::Systems::Vorlun_GameManager> manager_;
    std::string title_;
    std::string prompt_;
    std::string examineName_;
};
