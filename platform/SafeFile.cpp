#include "SafeFile.h"

#include "Errors.h"
#include "RegularFile.h"
#include "UniqueFd.h"

#include <atomic>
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
// system lets write anything.
bool MayWrite(const std::string& target, const struct stat& st) {
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 && (st.st_mode & 0222) != 0;
}

// The temporary file's name: the target's own, ".~", the process id, a
// counter and ".tmp" ("Orvane.ini.~1234-1.tmp"). The target's part is cut
// where the whole would be longer than the folder allows names to be.
class TTempNames {
public:
    explicit TTempNames(const std::string& target) {
        const size_t slash = target.rfind('/');
        FFolder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
        FName = target.substr(FFolder.size());
        const long limit = ::pathconf(FFolder.empty() ? "." : FFolder.c_str(), _PC_NAME_MAX);
        FLimit = limit > 0 ? size_t(limit) : size_t(NAME_MAX);
    }
    std::string Next() {
        static std::atomic<unsigned> counter{0};
        const std::string suffix = ".~" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
        const size_t room = FLimit > suffix.size() ? FLimit - suffix.size() : 0;
        return FFolder + FName.substr(0, room) + suffix;
    }

private:
    std::string FFolder, FName;
    size_t FLimit = NAME_MAX;
};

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
        if (!MayWrite(FTarget, st)) {
            errno = EACCES;
            RaiseLastOSError("Cannot write file", path);
        }
        mode = st.st_mode & 07777;
    }
    TTempNames names(FTarget);
    for (int attempt = 0; attempt < 100; ++attempt) {
        FTemp = names.Next();
        FFd = ::open(FTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existed ? 0600 : mode);
        if (FFd >= 0 || errno != EEXIST) break;
    }
    if (FFd < 0) RaiseLastOSError("Cannot create file", path);
    if (existed) (void)::fchmod(FFd, mode);
    FBuffer.reserve(kBufferSize);
}

TSafeFileWriter::~TSafeFileWriter() { Abandon(); }

void TSafeFileWriter::Abandon() {
    if (FFd >= 0) {
        ::close(FFd);
        FFd = -1;
        ::unlink(FTemp.c_str());
    }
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
    const int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(FTemp.c_str());
        errno = e;
        RaiseLastOSError("Cannot write file", FGiven);
    }
    if (::rename(FTemp.c_str(), FTarget.c_str()) != 0) {
        const int e = errno;
        ::unlink(FTemp.c_str());
        errno = e;
        RaiseLastOSError("Cannot create file", FGiven);
    }
}
