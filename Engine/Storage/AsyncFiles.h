#pragma once

#include "Engine/Storage/IoStatus.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// File work on the worker pool with the continuation on the main thread (drained by the frame
// loop). Requests naming the same path run one after another in request order, so the last write
// requested is the one that stays, and a read requested after a write sees it.
class AsyncFiles {
public:
    template <typename T>
    using Done = std::function<void(IoResult<T>)>;
    using DoneStatus = std::function<void(IoStatus)>;

    // Bounded as Files::ReadBytes / ReadText are.
    static void ReadBytes(const std::filesystem::path& path, Done<Bytes> done,
                          std::uint64_t maxBytes = DefaultReadLimitBytes);
    static void ReadText(const std::filesystem::path& path, Done<std::string> done,
                         std::uint64_t maxBytes = DefaultReadLimitBytes);
    // Atomic replace (see Files::WriteAtomic); `done` may be empty.
    static void WriteAtomic(const std::filesystem::path& path, Bytes data, DoneStatus done = {});
    static void WriteTextAtomic(const std::filesystem::path& path, std::string text, DoneStatus done = {});
    // Exclusive create (see Files::CreateExclusive); `done` gets Ok when the file was written,
    // AlreadyExists when the name was taken (that file untouched), any other code with the error.
    static void CreateExclusive(const std::filesystem::path& path, Bytes data, DoneStatus done = {});
    static void CreateDirectories(const std::filesystem::path& folder, DoneStatus done = {});
    static void List(const std::filesystem::path& folder, std::string pattern, Done<std::vector<std::string>> done);
};

}  // namespace engine
