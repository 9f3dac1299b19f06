/*
 * Tells cancellation from real failure among the exceptions that tasks end with, and logs the
 * failures nobody observed.
 */
#include "Engine/Tasks/Task.h"

#include "Engine/Core/Log.h"
#include "Engine/Tasks/OperationCanceled.h"

namespace engine::detail {

bool IsCancellation(std::exception_ptr error) noexcept {
    if (!error) return false;
    try {
        // An exception_ptr does not expose its type, so it is rethrown and sorted by the catch
        // clauses.
        std::rethrow_exception(error);
    } catch (const OperationCanceled&) {
        return true;
    } catch (...) {
        return false;
    }
}

void ReportUnobserved(std::exception_ptr error) noexcept {
    if (!error || IsCancellation(error)) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        LogException("Task", e.what());
    } catch (...) {
        LogException("Task", "unknown exception in a task");
    }
}

}  // namespace engine::detail
