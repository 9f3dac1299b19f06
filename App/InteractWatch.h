#pragma once

#include "Engine/Core/Ref.h"

#include <string>

namespace Vorlun::Systems {
class Vorlun_GameManager;
}

// The runner's lines of the crosshair's HUD, printed as they change: the title of the object in
// sight and its prompt rows, each word with the glyph the HUD shows for it. The texts of the
// title and the rows stay quiet; these lines say what the player sees of them.
class InteractWatch {
public:
    // After each frame.
    void Poll();

private:
    void Report(std::string& last, std::string line);

    engine::Ref<Vorlun::Systems::Vorlun_GameManager> manager_;
    std::string title_;
    std::string prompt_;
};
