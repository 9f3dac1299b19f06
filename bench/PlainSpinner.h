#pragma once

#include <memory>

namespace bench {

// The baseline of the frame benchmark: the same work as a component's frame callback, called
// through a plain loop of virtual calls. The derived type lives in its own source file so that
// the loop, like the engine's stage loop, is compiled without sight of it: in one file the
// compiler proves the only override and inlines it, and the baseline stops being a virtual call.
class PlainBase {
public:
    virtual ~PlainBase();
    virtual void OnFrame() = 0;
};

std::unique_ptr<PlainBase> MakePlainSpinner();

}  // namespace bench
