#pragma once

#include "Engine/Platform/Clipboard.h"

#include <string>

namespace engine {

// Holds the text in memory; each write is logged with its length, not its text (it may be private).
class SimulatedClipboard : public Clipboard {
public:
    std::string Text() const override { return text_; }
    void SetText(std::string text) override;

    int SetCalls() const { return setCalls_; }

private:
    std::string text_;
    int setCalls_ = 0;
};

}  // namespace engine
