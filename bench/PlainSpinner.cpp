/*
 * Implements the baseline spinner, adding speed to angle in each call just as the Spinner
 * component in FrameBench.cpp does.
 */
#include "bench/PlainSpinner.h"

namespace bench {
namespace {

class PlainSpinner final : public PlainBase {
public:
    void OnFrame() override { angle += speed; }

private:
    float angle = 0;
    float speed = 1;
};

}  // namespace

PlainBase::~PlainBase() = default;

std::unique_ptr<PlainBase> MakePlainSpinner() { return std::make_unique<PlainSpinner>(); }

}  // namespace bench
