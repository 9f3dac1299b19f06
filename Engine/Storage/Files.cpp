#include "Engine/Storage/Files.h"

#include "Engine/Core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::atomic<bool> failBeforeRename{false};
std::atomic<unsigned long> tempCounter{0};

std::mutex hookMutex;
Files::BeforeRenameHook beforeRenameHook;

std::mutex killMutex;
std::string killPattern;  // empty: no kill armed

// Names of the temporary files this process is writing right now. A name carries the pid and a
// process-wide counter, so it is never reused: once it leaves the set it is a leftover.
struct LiveTemporaries {
    std::mutex mutex;
    std::set<std::string> names;
};

LiveTemporaries& Live() {
    static LiveTemporaries live;
    return live;
}

class LiveTemporary {
public:
    LiveTemporary() = default;
    ~LiveTemporary() { Set({}); }
    // Registers `name` in place of the previous one (empty: none).
    void Set(std::string name) {
        std::lock_guard lock(Live().mutex);
        if (!name_.empty()) Live().names.erase(name_);
        name_ = std::move(name);
        if (!name_.empty()) Live().names.insert(name_);
    }
    LiveTemporary(const LiveTemporary&) = delete;
    LiveTemporary& operator=(const LiveTemporary&) = delete;

private:
    std::string name_;
};

struct TemporaryName {
    std::string_view file;  // the target's file name
    long long pid = 0;
};

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "." + file + "." + pid + "-" + n + ".tmp", as WriteAtomic names its temporaries.
std::optional<TemporaryName> ParseTemporaryName(std::string_view name) {
    constexpr std::string_view Suffix = ".tmp";
    if (name.size() < 1 + Suffix.size() || name.front() != '.' || !name.ends_with(Suffix)) return std::nullopt;
    std::string_view body = name.substr(1, name.size() - 1 - Suffix.size());
    const std::size_t dot = body.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    const std::string_view stamp = body.substr(dot + 1);
    const std::size_t dash = stamp.find('-');
    if (dash == std::string_view::npos || !AllDigits(stamp.substr(0, dash)) || !AllDigits(stamp.substr(dash + 1)))
        return std::nullopt;
    TemporaryName parsed;
    parsed.file = body.substr(0, dot);
    const auto [end, ec] = std::from_chars(stamp.data(), stamp.data() + dash, parsed.pid);
    if (ec != std::errc()) parsed.pid = -1;  // too long to be a pid: nobody is writing it
    return parsed;
}

// Another running process may be between its write and its rename.
bool OtherProcessAlive(long long pid) {
    if (pid <= 0 || pid > 0x7fffffff) return false;  // 0 would address our own process group
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::string Describe(const fs::path& path, const std::string& what) { return path.generic_string() + ": " + what; }

IoStatus ErrnoFailure(const fs::path& path, const char* action, int error) {
    return IoStatus::Failure(error == ENOENT ? IoCode::NotFound : IoCode::IoError,
                             Describe(path, std::string(action) + " failed: " + std::strerror(error)));
}

// '*' matches any run, '?' one byte; iterative with one backtrack point, so no blow-up.
bool Matches(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool WriteAll(int fd, std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; failure here is not worth failing the write for.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Takes the armed kill when `fileName` matches it; the kill is spent as it fires.
bool TakeKill(std::string_view fileName) {
    std::lock_guard lock(killMutex);
    if (killPattern.empty() || !Matches(fileName, killPattern)) return false;
    killPattern.clear();
    return true;
}

// Writes `data` to a new temporary file beside `target`, flushed to disk, and returns its path;
// `live` keeps it registered until the caller has moved it. A name already on disk (a leftover
// of an earlier process that had our pid) is skipped, so a leftover never blocks a write.
IoResult<fs::path> WriteTemporary(const fs::path& target, std::span<const std::uint8_t> data, LiveTemporary& live) {
    IoResult<fs::path> result;
    // Dot-prefixed and with its own suffix, so a listing by extension never picks up a leftover.
    const std::string prefix = "." + target.filename().string() + "." + std::to_string(::getpid()) + "-";
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const std::string tempName = prefix + std::to_string(tempCounter.fetch_add(1)) + ".tmp";
        // Registered before the file exists, so a sweep can never see it unregistered while live.
        live.Set(tempName);
        result.value = target.parent_path() / tempName;
        fd = ::open(result.value.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int error = errno;
        live.Set({});
        result.status = ErrnoFailure(target, "creating the temporary file", error);
        return result;
    }
    bool written = true;
    if (TakeKill(target.filename().string())) {
        // The test seam: die with half the bytes in the temporary, as a killed process would.
        written = WriteAll(fd, data.first(data.size() / 2));
        ::kill(::getpid(), SIGKILL);
        for (;;) ::pause();
    }
    written = written && WriteAll(fd, data);
    const int writeErrno = errno;
    const bool synced = written && ::fsync(fd) == 0;
    const int syncErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !synced || !closed) {
        std::error_code ignored;
        fs::remove(result.value, ignored);
        result.status = IoStatus::Failure(IoCode::IoError,
                                          Describe(target, std::string("writing the temporary file failed: ") +
                                                               std::strerror(!written ? writeErrno : syncErrno)));
    }
    return result;
}

// The test seams between a complete temporary file and its move under the target's name.
IoStatus BeforeRename(const fs::path& target, std::span<const std::uint8_t> data) {
    Files::BeforeRenameHook hook;
    {
        std::lock_guard lock(hookMutex);
        hook = beforeRenameHook;
    }
    if (hook) hook(target, data);
    if (failBeforeRename.load()) return IoStatus::Failure(IoCode::IoError, Describe(target, "interrupted before the rename"));
    return IoStatus::Success();
}

// Gives the temporary file the target's name only if that name is free: link(2) fails on a
// taken name, where rename(2) would replace it. Returns 0 or the errno.
int MoveIfFree(const fs::path& temp, const fs::path& target) {
    if (::link(temp.c_str(), target.c_str()) == 0) return 0;
    const int error = errno;
#ifdef RENAME_NOREPLACE
    // File systems without hard links may still move without replacing.
    if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS) {
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
        return errno;
    }
#endif
    return error;
}

}  // namespace

bool Files::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Files::DirectoryExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

IoStatus Files::CreateDirectories(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return IoStatus::Failure(IoCode::IoError, Describe(folder, "cannot create folder: " + ec.message()));
    if (!DirectoryExists(folder)) return IoStatus::Failure(IoCode::IoError, Describe(folder, "exists and is not a folder"));
    return IoStatus::Success();
}

IoResult<std::vector<std::string>> Files::List(const fs::path& folder, std::string_view pattern) {
    IoResult<std::vector<std::string>> result;
    if (!DirectoryExists(folder)) {
        result.status = IoStatus::Failure(IoCode::NotFound, Describe(folder, "no such folder"));
        return result;
    }
    SweepTemporaries(folder);
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        std::string name = it->path().filename().string();
        // A temporary is never a file of its own, even one a live writer is still writing.
        if (ParseTemporaryName(name)) continue;
        if (Matches(name, pattern)) result.value.push_back(it->path().generic_string());
    }
    if (ec) {
        result.status = IoStatus::Failure(IoCode::IoError, Describe(folder, "cannot list: " + ec.message()));
        result.value.clear();
        return result;
    }
    std::sort(result.value.begin(), result.value.end());
    return result;
}

IoStatus Files::Delete(const fs::path& path) {
    std::error_code ec;
    bool removed = fs::remove(path, ec);
    if (ec) return IoStatus::Failure(IoCode::IoError, Describe(path, "cannot delete: " + ec.message()));
    if (!removed) return IoStatus::Failure(IoCode::NotFound, Describe(path, "no such file"));
    return IoStatus::Success();
}

IoResult<Bytes> Files::ReadBytes(const fs::path& path, std::uint64_t maxBytes) {
    IoResult<Bytes> result;
    if (!FileExists(path)) {
        result.status = IoStatus::Failure(Exists(path) ? IoCode::IoError : IoCode::NotFound,
                                          Describe(path, Exists(path) ? "not a regular file" : "no such file"));
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.status = IoStatus::Failure(IoCode::IoError, Describe(path, "cannot open for reading"));
        return result;
    }
    // Bound the read itself, not only the size asked first: the file may grow while it is read.
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > maxBytes) {
        result.status = IoStatus::Failure(IoCode::TooLarge, Describe(path, std::to_string(size) + " bytes is over the " +
                                                                         std::to_string(maxBytes) + "-byte bound"));
        return result;
    }
    if (!ec) result.value.reserve(static_cast<std::size_t>(size));
    char buffer[64 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto got = static_cast<std::size_t>(in.gcount());
        if (result.value.size() + got > maxBytes) {
            result.status = IoStatus::Failure(IoCode::TooLarge, Describe(path, "over the " + std::to_string(maxBytes) +
                                                                             "-byte bound"));
            result.value.clear();
            result.value.shrink_to_fit();
            return result;
        }
        result.value.insert(result.value.end(), buffer, buffer + got);
    }
    if (in.bad()) {
        result.status = IoStatus::Failure(IoCode::IoError, Describe(path, "read failed"));
        result.value.clear();
    }
    return result;
}

IoResult<std::string> Files::ReadText(const fs::path& path, std::uint64_t maxBytes) {
    IoResult<Bytes> bytes = ReadBytes(path, maxBytes);
    IoResult<std::string> result;
    result.status = bytes.status;
    if (!bytes.Ok()) return result;
    std::size_t skip = 0;
    if (bytes.value.size() >= 3 && bytes.value[0] == 0xEF && bytes.value[1] == 0xBB && bytes.value[2] == 0xBF) skip = 3;
    result.value.assign(bytes.value.begin() + static_cast<std::ptrdiff_t>(skip), bytes.value.end());
    return result;
}

IoStatus Files::WriteAtomic(const fs::path& path, std::span<const std::uint8_t> data) {
    if (path.filename().empty()) return IoStatus::Failure(IoCode::InvalidName, Describe(path, "no file name"));
    const fs::path folder = path.parent_path();
    LiveTemporary live;
    IoResult<fs::path> temp = WriteTemporary(path, data, live);
    if (!temp.Ok()) return temp.status;
    if (IoStatus interrupted = BeforeRename(path, data); !interrupted.Ok()) return interrupted;
    std::error_code ec;
    fs::rename(temp.value, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp.value, ignored);
        return IoStatus::Failure(IoCode::IoError, Describe(path, "cannot replace: " + ec.message()));
    }
    SyncFolder(folder);
    return IoStatus::Success();
}

IoStatus Files::WriteTextAtomic(const fs::path& path, std::string_view text) {
    return WriteAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

IoStatus Files::CreateExclusive(const fs::path& path, std::span<const std::uint8_t> data) {
    if (path.filename().empty()) return IoStatus::Failure(IoCode::InvalidName, Describe(path, "no file name"));
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) return IoStatus::Failure(IoCode::AlreadyExists, Describe(path, "already exists"));
    const fs::path folder = path.parent_path();
    LiveTemporary live;
    IoResult<fs::path> temp = WriteTemporary(path, data, live);
    if (!temp.Ok()) return temp.status;
    if (IoStatus interrupted = BeforeRename(path, data); !interrupted.Ok()) return interrupted;
    const int error = MoveIfFree(temp.value, path);
    std::error_code ignored;
    fs::remove(temp.value, ignored);  // gone already when moved by rename; a second name when linked
    if (error == EEXIST) return IoStatus::Failure(IoCode::AlreadyExists, Describe(path, "already exists"));
    if (error != 0) return ErrnoFailure(path, "creating", error);
    SyncFolder(folder);
    return IoStatus::Success();
}

int Files::SweepTemporaries(const fs::path& folder, std::string_view fileName) {
    const long long ownPid = ::getpid();
    int removed = 0;
    int failed = 0;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        const std::string name = it->path().filename().string();
        const std::optional<TemporaryName> parsed = ParseTemporaryName(name);
        if (!parsed || (!fileName.empty() && parsed->file != fileName)) continue;
        if (parsed->pid != ownPid && OtherProcessAlive(parsed->pid)) continue;
        std::error_code removeEc;
        bool gone = false;
        {
            // Held across the removal so that the check and the removal see the same set.
            std::lock_guard lock(Live().mutex);
            if (parsed->pid == ownPid && Live().names.count(name)) continue;
            gone = fs::remove(it->path(), removeEc);
        }
        if (removeEc) ++failed;
        else if (gone) ++removed;  // not gone: another sweep took it first
    }
    if (removed > 0)
        Log("Files", "removed " + std::to_string(removed) + " leftover temporary file(s) of interrupted writes in " +
                         folder.generic_string());
    if (failed > 0)
        LogWarning("Files", "could not remove " + std::to_string(failed) + " leftover temporary file(s) in " +
                                folder.generic_string());
    return removed;
}

void Files::SetHidden(const fs::path&, bool) {}

bool Files::IsSafeFileName(std::string_view name) {
    if (name.empty()) return false;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    if (name.find("..") != std::string_view::npos) return false;
    if (name == ".") return false;
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return false;
    return true;
}

void Files::SetFailBeforeRenameForTesting(bool fail) { failBeforeRename.store(fail); }

void Files::SetKillDuringNextWriteForTesting(std::string pattern) {
    std::lock_guard lock(killMutex);
    killPattern = std::move(pattern);
}

void Files::SetBeforeRenameHookForTesting(BeforeRenameHook hook) {
    std::lock_guard lock(hookMutex);
    beforeRenameHook = std::move(hook);
}

}  // namespace engine
