#include "TempFiles.h"

#include "Errors.h"
#include "UniqueFd.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace {

// ------------------------------------------------------------ process tags

// The start time of a process (field 22 of /proc/PID/stat, clock ticks
// since boot). False when the file cannot be read (exists then tells
// whether it is there at all).
bool ReadStartTicks(pid_t pid, uint64_t& start, bool& exists) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const TUniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    exists = bool(fd) || errno != ENOENT;
    if (!fd) return false;
    char buf[1024];
    ssize_t n;
    do n = ::read(fd.Get(), buf, sizeof buf - 1);
    while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    buf[n] = '\0';
    // The program's name comes in parentheses and may hold anything: the
    // fields are counted from the last ")".
    const char* p = std::strrchr(buf, ')');
    if (!p) return false;
    ++p;
    for (int field = 3; field <= 22; ++field) {
        while (*p == ' ') ++p;
        if (field == 22) {
            char* end = nullptr;
            errno = 0;
            const unsigned long long v = std::strtoull(p, &end, 10);
            if (end == p || errno != 0) return false;
            start = v;
            return true;
        }
        while (*p && *p != ' ') ++p;
        if (!*p) return false;
    }
    return false;
}

struct TOwnTag {
    TProcessTag Tag;
    bool ProcReadable = false;  // this system's /proc tells start times
};

TOwnTag ReadOwnTag() {
    TOwnTag own;
    own.Tag.Pid = ::getpid();
    bool exists = false;
    own.ProcReadable = ReadStartTicks(own.Tag.Pid, own.Tag.Start, exists);
    return own;
}

// Read again in a child made by fork (which runs none of our code before
// exec, but keeps it right).
const TOwnTag& OwnTag() {
    static std::mutex mutex;
    static TOwnTag own;
    std::lock_guard<std::mutex> lock(mutex);
    if (own.Tag.Pid != ::getpid()) own = ReadOwnTag();
    return own;
}

std::atomic<unsigned long> gCounter{0};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Digits at name[i...] into value (at most maxDigits); false when there are none or too many.
bool ReadNumber(const std::string& name, size_t& i, size_t maxDigits, uint64_t& value) {
    const size_t from = i;
    value = 0;
    while (i < name.size() && IsDigit(name[i])) {
        if (i - from >= maxDigits) return false;
        value = value * 10 + uint64_t(name[i] - '0');
        ++i;
    }
    return i > from;
}

std::optional<TTaggedName> ParseAt(const std::string& name, size_t at) {
    size_t i = at + 2;
    uint64_t pid = 0, start = 0;
    if (!ReadNumber(name, i, 10, pid) || pid == 0 || pid > uint64_t(INT_MAX)) return std::nullopt;
    if (i >= name.size() || name[i] != '-') return std::nullopt;
    ++i;
    if (!ReadNumber(name, i, 20, start)) return std::nullopt;
    TTaggedName parts;
    if (i < name.size() && name[i] == '-') {
        const size_t from = ++i;
        while (i < name.size() && IsAlnum(name[i])) ++i;
        if (i == from) return std::nullopt;
        parts.Unique = name.substr(from, i - from);
    }
    if (i < name.size() && name[i] != '.') return std::nullopt;
    parts.Base = name.substr(0, at);
    parts.Tag = {pid_t(pid), start};
    parts.Extension = name.substr(i);
    return parts;
}

size_t NameLimit(const std::string& folder) {
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? size_t(limit) : size_t(NAME_MAX);
}

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// ------------------------------------------------------------ the register

// What a termination signal removes. A signal handler reads the slots
// while the program's threads may change them, so each slot has a state
// and a generation: a path is used only when both were the same before
// and after it was copied. A child made by fork inherits the slots: each
// names the process that made it, and only that one removes it.
constexpr int kSlotCount = 64;
constexpr int kFree = 0, kFilling = 1, kInUse = 2;

struct TSlot {
    std::atomic<int> State{kFree};
    std::atomic<unsigned> Generation{0};
    pid_t Owner = 0;
    bool Folder = false;
    char Path[PATH_MAX] = {};
};
TSlot gSlots[kSlotCount];

void RemoveOwnTempFilesAtExit() { RemoveOwnTempFiles(); }

int Register(const std::string& path, bool folder) {
    // A program that ends through exit() from deep inside (a library that
    // gives up) removes what it has left too.
    static const bool atExit = std::atexit(RemoveOwnTempFilesAtExit) == 0;
    (void)atExit;
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kSlotCount; ++i) {
        int expected = kFree;
        if (!gSlots[i].State.compare_exchange_strong(expected, kFilling)) continue;
        gSlots[i].Generation.fetch_add(1);
        std::memcpy(gSlots[i].Path, path.c_str(), path.size() + 1);
        gSlots[i].Folder = folder;
        gSlots[i].Owner = ::getpid();
        gSlots[i].State.store(kInUse, std::memory_order_release);
        return i;
    }
    return -1;  // full: what is not registered is left to a later sweep
}

void Unregister(int slot) {
    if (slot >= 0) gSlots[slot].State.store(kFree, std::memory_order_release);
}

// A folder's content and the folder, with nothing but system calls (a
// signal handler may not allocate). Folders inside are removed when empty;
// nothing is followed.
void RemoveFolderAtOnce(const char* path) noexcept {
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        alignas(8) char buf[4096];
        // Entries removed while the folder is read may hide others: read
        // again from the start until a pass finds nothing to remove.
        for (int pass = 0; pass < 64; ++pass) {
            bool removed = false;
            ::lseek(fd, 0, SEEK_SET);
            for (;;) {
                const long n = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
                if (n <= 0) break;
                for (long at = 0; at < n;) {
                    // struct linux_dirent64: inode (8), offset (8), record
                    // length (2), type (1), name.
                    unsigned short length = 0;
                    std::memcpy(&length, buf + at + 16, sizeof length);
                    const char* name = buf + at + 19;
                    at += length;
                    if (length == 0) break;
                    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
                    if (::unlinkat(fd, name, 0) == 0 || (errno == EISDIR && ::unlinkat(fd, name, AT_REMOVEDIR) == 0))
                        removed = true;
                }
            }
            if (!removed) break;
        }
        ::close(fd);
    }
    ::rmdir(path);
}

void HandleTerminationSignal(int signal) { EndProcessOnSignal(signal); }

// ------------------------------------------------------------ leftovers

// Opens a regular file for its lock whatever its mode lets its owner do.
int OpenForLock(int folderFd, const char* name) {
    for (int access : {O_RDONLY, O_WRONLY}) {
        const int fd = ::openat(folderFd, name, access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) return fd;
    }
    return -1;
}

// True when nobody holds the entry locked: the caller then holds it.
bool Unlocked(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

bool RemoveLeftover(int folderFd, const std::string& folder, const std::string& name, bool folders) {
    struct stat st {};
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (st.st_uid != ::geteuid()) return false;
    if (S_ISREG(st.st_mode)) {
        const TUniqueFd fd(OpenForLock(folderFd, name.c_str()));
        struct stat opened {};
        if (!fd || ::fstat(fd.Get(), &opened) != 0 || opened.st_ino != st.st_ino || opened.st_dev != st.st_dev)
            return false;
        return Unlocked(fd.Get()) && ::unlinkat(folderFd, name.c_str(), 0) == 0;
    }
    if (S_ISDIR(st.st_mode) && folders) {
        const TUniqueFd fd(::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat opened {};
        if (!fd || ::fstat(fd.Get(), &opened) != 0 || opened.st_ino != st.st_ino || opened.st_dev != st.st_dev)
            return false;
        if (!Unlocked(fd.Get())) return false;
        std::error_code ec;
        std::filesystem::remove_all(WithSlash(folder) + name, ec);  // links inside are removed, not followed
        return !ec;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- tags

TProcessTag OwnProcessTag() { return OwnTag().Tag; }

bool ProcessRuns(const TProcessTag& tag) {
    if (tag.Pid <= 0) return false;
    const TOwnTag& own = OwnTag();
    if (tag == own.Tag) return true;
    uint64_t start = 0;
    bool exists = false;
    if (ReadStartTicks(tag.Pid, start, exists)) return tag.Start == 0 || start == tag.Start;
    if (own.ProcReadable && !exists) return false;
    // No start times to be had: any process of that id counts.
    return !(::kill(tag.Pid, 0) != 0 && errno == ESRCH);
}

std::optional<TTaggedName> ParseTaggedName(const std::string& fileName) {
    for (size_t at = fileName.rfind(".~"); at != std::string::npos; at = at == 0 ? std::string::npos : fileName.rfind(".~", at - 1))
        if (auto parts = ParseAt(fileName, at)) return parts;
    return std::nullopt;
}

std::string TaggedName(const std::string& base, const std::string& extension, size_t limit, bool withoutCounter) {
    const TProcessTag tag = OwnProcessTag();
    std::string suffix = ".~" + std::to_string(tag.Pid) + "-" + std::to_string(tag.Start);
    if (!withoutCounter) suffix += "-" + std::to_string(++gCounter);
    suffix += extension;
    const size_t room = limit > suffix.size() ? limit - suffix.size() : 0;
    return base.substr(0, room) + suffix;
}

// ---------------------------------------------------------------- TTempEntry

TTempEntry::TTempEntry(std::string path, int fd, bool folder) : Path(std::move(path)), Fd(fd) {
    if (Fd >= 0) (void)::flock(Fd, LOCK_EX | LOCK_NB);
    // A folder is registered without its closing "/".
    FSlot = Register(folder && Path.size() > 1 && Path.back() == '/' ? Path.substr(0, Path.size() - 1) : Path, folder);
}

TTempEntry::TTempEntry(TTempEntry&& o) noexcept
    : Path(std::exchange(o.Path, {})), Fd(std::exchange(o.Fd, -1)), FSlot(std::exchange(o.FSlot, -1)) {}

TTempEntry& TTempEntry::operator=(TTempEntry&& o) noexcept {
    if (this != &o) {
        Forget();
        Path = std::exchange(o.Path, {});
        Fd = std::exchange(o.Fd, -1);
        FSlot = std::exchange(o.FSlot, -1);
    }
    return *this;
}

int TTempEntry::Close() {
    if (Fd < 0) return 0;
    return ::close(std::exchange(Fd, -1));
}

void TTempEntry::Forget() {
    Close();
    Unregister(std::exchange(FSlot, -1));
    Path.clear();
}

// ---------------------------------------------------------------- TTempFile

TTempFile::TTempFile(const std::string& folder, const std::string& base, const std::string& extension, mode_t mode) {
    const std::string dir = WithSlash(folder);
    const size_t limit = NameLimit(dir);
    std::string path;
    int fd = -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = dir + TaggedName(base, extension, limit);
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) break;
    }
    if (fd < 0) RaiseLastOSError("Cannot create file", path);
    FEntry = TTempEntry(path, fd, false);
}

TTempFile::~TTempFile() { Remove(); }

TTempFile& TTempFile::operator=(TTempFile&& o) noexcept {
    if (this != &o) {
        Remove();
        FEntry = std::move(o.FEntry);
    }
    return *this;
}

bool TTempFile::Remove() {
    if (FEntry.Path.empty()) return true;
    FEntry.Close();
    const bool gone = ::unlink(FEntry.Path.c_str()) == 0 || errno == ENOENT;
    if (gone) FEntry.Forget();
    return gone;
}

// ---------------------------------------------------------------- TTempFolder

TTempFolder::TTempFolder(const std::string& parent, const std::string& prefix) {
    const std::string dir = WithSlash(parent);
    const size_t limit = NameLimit(dir);
    std::string path;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = dir + TaggedName(prefix, "", limit);
        if (::mkdir(path.c_str(), 0700) == 0) break;
        if (errno != EEXIST) RaiseLastOSError("Cannot create the folder", path);
        path.clear();
    }
    if (path.empty()) {
        errno = EEXIST;
        RaiseLastOSError("Cannot create a folder in", dir);
    }
    FEntry = TTempEntry(path + "/", ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC), true);
}

TTempFolder::~TTempFolder() { Remove(); }

TTempFolder& TTempFolder::operator=(TTempFolder&& o) noexcept {
    if (this != &o) {
        Remove();
        FEntry = std::move(o.FEntry);
    }
    return *this;
}

bool TTempFolder::Remove() {
    if (FEntry.Path.empty()) return true;
    std::error_code ec;
    std::filesystem::remove_all(FEntry.Path, ec);
    if (std::filesystem::exists(std::filesystem::symlink_status(FEntry.Path, ec))) return false;
    FEntry.Forget();
    return true;
}

bool TTempFolder::RemoveIfEmpty() {
    if (FEntry.Path.empty()) return true;
    if (::rmdir(FEntry.Path.c_str()) != 0 && errno != ENOENT) return false;
    FEntry.Forget();
    return true;
}

// ---------------------------------------------------------------- TFileHold

TFileHold::TFileHold(const std::string& path) {
    // Without O_CLOEXEC: the programs started later share the lock.
    FFd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (FFd >= 0 && ::flock(FFd, LOCK_SH | LOCK_NB) != 0) {
        ::close(FFd);
        FFd = -1;
    }
}

TFileHold::~TFileHold() {
    if (FFd >= 0) ::close(FFd);
}

TFileHold::TFileHold(TFileHold&& o) noexcept : FFd(std::exchange(o.FFd, -1)) {}

TFileHold& TFileHold::operator=(TFileHold&& o) noexcept {
    if (this != &o) {
        if (FFd >= 0) ::close(FFd);
        FFd = std::exchange(o.FFd, -1);
    }
    return *this;
}

// ---------------------------------------------------------------- leftovers

TLeftoverRule WriterLeftovers() {
    return {[](const TTaggedName& n) { return !n.Unique.empty() && n.Extension == ".tmp"; }, false};
}

int RemoveLeftovers(const std::string& folder, const TLeftoverRule& rule) {
    const TUniqueFd folderFd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd) return 0;
    // The names first, the removals after: the folder changes meanwhile.
    std::vector<std::string> names;
    if (DIR* d = ::fdopendir(::dup(folderFd.Get()))) {
        while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
        ::closedir(d);
    }
    int removed = 0;
    for (const std::string& name : names) {
        const std::optional<TTaggedName> parts = ParseTaggedName(name);
        if (!parts || (rule.Names && !rule.Names(*parts)) || ProcessRuns(parts->Tag)) continue;
        if (RemoveLeftover(folderFd.Get(), folder, name, rule.Folders)) ++removed;
    }
    return removed;
}

void RemoveLeftoversOnce(const std::string& folder, const TLeftoverRule& rule) {
    static std::mutex mutex;
    static std::set<std::string> done;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!done.insert(WithSlash(folder.empty() ? "./" : folder)).second) return;
    }
    RemoveLeftovers(folder, rule);
}

// ---------------------------------------------------------------- signals

void RemoveOwnTempFiles() noexcept {
    const pid_t self = ::getpid();
    for (TSlot& slot : gSlots) {
        const unsigned generation = slot.Generation.load(std::memory_order_acquire);
        if (slot.State.load(std::memory_order_acquire) != kInUse) continue;
        char path[PATH_MAX];
        const volatile char* from = slot.Path;
        size_t i = 0;
        for (; i + 1 < sizeof path && from[i]; ++i) path[i] = from[i];
        path[i] = '\0';
        const bool folder = slot.Folder;
        const pid_t owner = slot.Owner;
        std::atomic_thread_fence(std::memory_order_acquire);
        if (slot.State.load(std::memory_order_acquire) != kInUse ||
            slot.Generation.load(std::memory_order_acquire) != generation)
            continue;  // changed while it was read
        if (owner != self) continue;
        if (folder)
            RemoveFolderAtOnce(path);
        else
            ::unlink(path);
    }
}

void EndProcessOnSignal(int signal) noexcept {
    RemoveOwnTempFiles();
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);  // a signal whose default is not to end
}

void EndOnTerminationSignals() {
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now {};
        if (::sigaction(s, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
        struct sigaction handler {};
        handler.sa_handler = HandleTerminationSignal;
        sigemptyset(&handler.sa_mask);
        ::sigaction(s, &handler, nullptr);
    }
}
