#include "SafeFile.h"

#include "Errors.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBufferSize = 1 << 16;

// A target that is a symbolic link is written through: the link stays and
// the file it names is replaced.
std::string ResolveTarget(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        auto resolved = std::filesystem::weakly_canonical(path, ec);
        if (!ec) return resolved.string();
    }
    return path;
}

}  // namespace

TSafeFileWriter::TSafeFileWriter(const std::string& path) : FTarget(ResolveTarget(path)), FGiven(path) {
    if (path.empty()) {
        errno = ENOENT;
        RaiseLastOSError("Cannot create file", path);
    }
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
        mode = st.st_mode & 07777;
    }
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        FTemp = FTarget + ".~" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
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
