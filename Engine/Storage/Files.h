#pragma once

#include "Engine/Storage/IoStatus.h"

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Synchronous file access. Every call uses the non-throwing std::filesystem forms; failures come
// back as an IoStatus with the path in the message. Safe to call from workers.
class Files {
public:
    static bool Exists(const std::filesystem::path& path);
    static bool FileExists(const std::filesystem::path& path);
    static bool DirectoryExists(const std::filesystem::path& path);
    [[nodiscard]] static IoStatus CreateDirectories(const std::filesystem::path& folder);

    // Full paths ('/'-separated) of the regular files in `folder` whose names match `pattern`
    // ('*' any run, '?' one character), sorted by name. A missing folder is NotFound. Temporary
    // files of atomic writes are never listed, whatever the pattern. Opening the folder this way
    // also sweeps its leftover temporary files (see SweepTemporaries).
    static IoResult<std::vector<std::string>> List(const std::filesystem::path& folder, std::string_view pattern);
    // Deletes a file; NotFound when there was none.
    [[nodiscard]] static IoStatus Delete(const std::filesystem::path& path);

    // A file larger than `maxBytes` is not read: TooLarge, with the size and the bound in the message.
    static IoResult<Bytes> ReadBytes(const std::filesystem::path& path, std::uint64_t maxBytes = DefaultReadLimitBytes);
    // The file as UTF-8 text with any leading byte-order mark removed.
    static IoResult<std::string> ReadText(const std::filesystem::path& path,
                                          std::uint64_t maxBytes = DefaultReadLimitBytes);

    // Replaces the file's content atomically: a temporary file in the same folder is written,
    // flushed to disk and renamed over the target. On failure the old file is left as it was.
    // The temporary is named "." + name + "." + pid + "-" + n + ".tmp".
    [[nodiscard]] static IoStatus WriteAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> data);
    [[nodiscard]] static IoStatus WriteTextAtomic(const std::filesystem::path& path, std::string_view text);

    // Creates the file with this content only when no file of that name exists (AlreadyExists
    // otherwise, and the existing file is untouched), so two writers can never claim the same
    // name. The content goes to a temporary file as in WriteAtomic, flushed, and is then linked
    // under the name only if it is free: a kill at any moment leaves the whole file or none.
    [[nodiscard]] static IoStatus CreateExclusive(const std::filesystem::path& path, std::span<const std::uint8_t> data);

    // Removes the temporaries that interrupted atomic writes left in `folder` (only those of the
    // file `fileName` when it is given) and returns how many went; logs one line when any did.
    // Never touches a temporary that a write in this process is still writing, nor one of
    // another process that is still running.
    static int SweepTemporaries(const std::filesystem::path& folder, std::string_view fileName = {});

    // There is no hidden attribute off Windows; kept so callers need no platform branch.
    static void SetHidden(const std::filesystem::path& path, bool hidden);

    // True for a plain file name that is safe to join to a folder: not empty, no '/' or '\\',
    // no "..", no drive prefix ("C:"), no NUL.
    static bool IsSafeFileName(std::string_view name);

    // Test seam: while set, WriteAtomic and CreateExclusive stop after writing their temporary
    // file, as a process killed just before the rename would, and report an IoError.
    static void SetFailBeforeRenameForTesting(bool fail);
    // Test seam: the next WriteAtomic or CreateExclusive whose file name matches `pattern` (as in
    // List) kills this process with SIGKILL once half its bytes are in its temporary file. Empty
    // disarms. Only for a forked child that a test is willing to lose.
    static void SetKillDuringNextWriteForTesting(std::string pattern);
    // Test seam: called on the writing thread once the temporary file is complete, just before
    // the rename (or the link of CreateExclusive), with the target and the data; lets a test hold a write in flight.
    using BeforeRenameHook = std::function<void(const std::filesystem::path& target, std::span<const std::uint8_t> data)>;
    static void SetBeforeRenameHookForTesting(BeforeRenameHook hook);
};

}  // namespace engine
