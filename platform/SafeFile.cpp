#include "SafeFile.h"

#include "Errors.h"
#include "RegularFile.h"
#include "UniqueFd.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBufferSize = 1 << 16;
constexpr int kMaxLinks = 40;  // as many links as the system follows in one path

// A target that is a symbolic link is written through: the link stays and
// the file it names is replaced, or made when it does not exist yet. Links
// to links are followed; a relative link is read from its own folder.
std::string ResolveTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) RaiseLastOSError("Cannot create file", path);
        if (n == 0 || size_t(n) >= target.size()) {
            errno = n == 0 ? ENOENT : ENAMETOOLONG;
            RaiseLastOSError("Cannot create file", path);
        }
        target.resize(size_t(n));
        const size_t slash = current.rfind('/');
        current = (target[0] == '/' || slash == std::string::npos) ? target : current.substr(0, slash + 1) + target;
    }
    errno = ELOOP;
    RaiseLastOSError("Cannot create file", path);
}

// Replacing by rename would ignore the target's own mode: a file the user
// may not write is refused, as writing it in place would be. A file that
// grants writing to nobody stays read-only even for the superuser, whom the
// system lets write anything. 0 when the user may write it, else the
// system's reason (a read-only file system stays one).
int WriteRefusal(const std::string& target, const struct stat& st) {
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    return (st.st_mode & 0222) != 0 ? 0 : EACCES;
}

}  // namespace

TSafeFileWriter::TSafeFileWriter(const std::string& path) : FGiven(path) {
    if (path.empty()) {
        errno = ENOENT;
        RaiseLastOSError("Cannot create file", path);
    }
    FTarget = ResolveTarget(path);
    // Keep the permissions of a file that is replaced; a new one gets the
    // usual 0666 less the umask.
    mode_t mode = 0666;
    struct stat st {};
    const bool existed = ::stat(FTarget.c_str(), &st) == 0;
    if (existed) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            RaiseLastOSError("Cannot create file", path);
        }
        if (const int refusal = WriteRefusal(FTarget, st)) {
            errno = refusal;
            RaiseLastOSError("Cannot write file", path);
        }
        mode = st.st_mode & 07777;
    }
    // The temporary name is the target's own, the process's tag and ".tmp"
    // ("Orvane.ini.~1234-5678-1.tmp"), the target's part cut where the whole
    // would be longer than the folder allows. What programs that no longer
    // run left in the folder goes first.
    const size_t slash = FTarget.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : FTarget.substr(0, slash + 1);
    RemoveLeftoversOnce(folder, WriterLeftovers());
    try {
        FTempFile = TTempFile(folder, FTarget.substr(folder.size()), ".tmp", existed ? 0600 : mode);
    } catch (const EInOutError& e) {
        errno = e.ErrorCode();
        RaiseLastOSError("Cannot create file", path);
    }
    FFd = FTempFile.Fd();
    FTemp = FTempFile.Path();
    if (existed) (void)::fchmod(FFd, mode);
    FBuffer.reserve(kBufferSize);
}

TSafeFileWriter::~TSafeFileWriter() { Abandon(); }

void TSafeFileWriter::Abandon() {
    FFd = -1;
    FTempFile.Remove();
    FBuffer.clear();
}

void TSafeFileWriter::Flush() {
    const char* p = FBuffer.data();
    size_t left = FBuffer.size();
    while (left > 0) {
        const ssize_t n = ::write(FFd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseLastOSError("Cannot write file", FGiven);
        }
        p += n;
        left -= size_t(n);
    }
    FBuffer.clear();
}

void TSafeFileWriter::Write(const void* data, size_t n) {
    if (FFd < 0) {
        errno = EBADF;
        RaiseLastOSError("Cannot write file", FGiven);
    }
    if (n == 0) return;
    if (FBuffer.size() + n <= kBufferSize) {
        FBuffer.append(static_cast<const char*>(data), n);
    } else {
        Flush();
        if (n < kBufferSize) {
            FBuffer.append(static_cast<const char*>(data), n);
        } else {  // a large block goes straight to the file
            const char* p = static_cast<const char*>(data);
            size_t left = n;
            while (left > 0) {
                const ssize_t w = ::write(FFd, p, left);
                if (w < 0) {
                    if (errno == EINTR) continue;
                    RaiseLastOSError("Cannot write file", FGiven);
                }
                p += w;
                left -= size_t(w);
            }
        }
    }
    FWritten += n;
}

void TSafeFileWriter::WriteFileContent(const std::string& path, const std::string& readError) {
    const TUniqueFd in = OpenRegularFile(path, readError);
    char buf[65536];
    for (;;) {
        const ssize_t r = ::read(in.Get(), buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) RaiseLastOSError(readError, path);
        if (r == 0) break;
        Write(buf, size_t(r));
    }
}

void TSafeFileWriter::Seek(uint64_t offset) {
    if (FFd < 0) {
        errno = EBADF;
        RaiseLastOSError("Cannot write file", FGiven);
    }
    Flush();
    if (::lseek(FFd, off_t(offset), SEEK_SET) < 0) RaiseLastOSError("Cannot write file", FGiven);
}

void TSafeFileWriter::Commit() {
    if (FFd < 0) {
        errno = EBADF;
        RaiseLastOSError("Cannot write file", FGiven);
    }
    Flush();
    if (::fsync(FFd) != 0 && errno != EINVAL && errno != EROFS) RaiseLastOSError("Cannot write file", FGiven);
    FFd = -1;
    if (FTempFile.Close() != 0) {
        const int e = errno;
        FTempFile.Remove();
        errno = e;
        RaiseLastOSError("Cannot write file", FGiven);
    }
    if (::rename(FTemp.c_str(), FTarget.c_str()) != 0) {
        const int e = errno;
        FTempFile.Remove();
        errno = e;
        RaiseLastOSError("Cannot create file", FGiven);
    }
    FTempFile.Renamed();
}
