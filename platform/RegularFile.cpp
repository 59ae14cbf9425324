#include "RegularFile.h"

#include "Errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why a file of this kind is not read; empty for a regular file.
std::string Refusal(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a named pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    return "it is not a regular file";
}

// The file, or an empty descriptor with the reason and its error number.
TUniqueFd Open(const std::string& path, std::string& reason, int& code) {
    auto fail = [&](int e, const std::string& why) {
        code = e;
        reason = why.empty() ? std::strerror(e) : why;
        return TUniqueFd();
    };
    auto refusedKind = [&](mode_t mode) { return fail(S_ISDIR(mode) ? EISDIR : EINVAL, Refusal(mode)); };
    if (path.empty()) return fail(ENOENT, {});
    // Looked at first, so that nothing but a regular file is ever opened
    // (opening some devices has effects of its own)...
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return fail(errno, {});
    if (!S_ISREG(st.st_mode)) return refusedKind(st.st_mode);
    // ...and checked again on what was opened: the name may have been
    // replaced in between. O_NONBLOCK keeps that open from waiting.
    TUniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) return fail(errno, {});
    if (::fstat(fd.Get(), &st) != 0) return fail(errno, {});
    if (!S_ISREG(st.st_mode)) return refusedKind(st.st_mode);
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

}  // namespace

TUniqueFd TryOpenRegularFile(const std::string& path, std::string* reason) {
    std::string why;
    int code = 0;
    TUniqueFd fd = Open(path, why, code);
    if (reason) *reason = fd ? std::string() : why;
    return fd;
}

TUniqueFd OpenRegularFile(const std::string& path, const std::string& what) {
    std::string reason;
    int code = 0;
    TUniqueFd fd = Open(path, reason, code);
    if (!fd) throw EInOutError(what + " \"" + path + "\": " + reason, code);
    return fd;
}

std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

size_t ReadAt(int fd, void* buffer, size_t size, uint64_t offset, const std::string& path) {
    size_t got = 0;
    auto* out = static_cast<char*>(buffer);
    while (got < size) {
        const ssize_t r = ::pread(fd, out + got, size - got, off_t(offset + got));
        if (r < 0) {
            if (errno == EINTR) continue;
            RaiseLastOSError("Cannot read file", path);
        }
        if (r == 0) break;
        got += size_t(r);
    }
    return got;
}
