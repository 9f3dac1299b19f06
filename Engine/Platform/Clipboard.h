#pragma once

#include <memory>
#include <string>

namespace engine {

// The system clipboard's text. The only implementation here is SimulatedClipboard.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    static Clipboard& Instance();  // a simulator until the app installs one
    static void Install(std::unique_ptr<Clipboard> clipboard);

    virtual std::string Text() const = 0;
    virtual void SetText(std::string text) = 0;
};

}  // namespace engine
