#pragma once

#include <stdexcept>

namespace engine {

// Ends an await whose cancellation token fired. Callers filter on the text, so it is fixed.
class OperationCanceled : public std::runtime_error {
public:
    OperationCanceled() : std::runtime_error("The operation was canceled") {}
};

}  // namespace engine
