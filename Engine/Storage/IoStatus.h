#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

enum class IoCode { Ok, NotFound, AlreadyExists, InvalidName, IoError, TooLarge };

// Default bound of a whole-file read: far above any file the game reads, far below what would
// exhaust memory. Readers pass a tighter bound that fits their use.
inline constexpr std::uint64_t DefaultReadLimitBytes = 64ull * 1024 * 1024;

// The outcome of one file operation; a failure always carries a message naming the path.
struct IoStatus {
    IoCode code = IoCode::Ok;
    std::string message;

    bool Ok() const { return code == IoCode::Ok; }
    explicit operator bool() const { return Ok(); }

    static IoStatus Success() { return {}; }
    static IoStatus Failure(IoCode code, std::string message) { return {code, std::move(message)}; }
};

// A value together with the status that produced it; `value` is meaningful only when Ok().
template <typename T>
struct IoResult {
    IoStatus status;
    T value{};

    bool Ok() const { return status.Ok(); }
};

}  // namespace engine
