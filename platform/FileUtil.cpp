/*
 * Splits and rebuilds file names as plain text, and checks, reads, copies, moves and deletes files
 * through POSIX calls. The name helpers all rest on LastSeparator, which takes "/" and "\" alike,
 * while the file functions hand their paths to the system as they are. Descriptors and directory
 * handles sit in owning objects, so an early return or an exception closes them. Failures are
 * reported in two ways: the yes/no functions return false, and the reading, writing and attribute
 * functions throw EInOutError, except ReadFileHead, which answers with an empty string.
 */
#include "FileUtil.h"

#include "Errors.h"
#include "Folders.h"
#include "RegularFile.h"
#include "SafeFile.h"
#include "UniqueFd.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

size_t LastSeparator(const std::string& name) {
    // i stays one above the index looked at, because an unsigned counter could not go below 0 to
    // end the loop.
    for (size_t i = name.size(); i > 0; --i)
        if (IsSeparator(name[i - 1])) return i - 1;
    return std::string::npos;
}

// Position of the extension's dot in the file-name part, or npos.
size_t ExtensionDot(const std::string& name) {
    const size_t sep = LastSeparator(name);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return dot;
    // A dot before the last separator belongs to a folder: in "a.b/c" the dot is at 1 and the
    // separator at 3, so the name has no extension.
    if (sep != std::string::npos && dot < sep) return std::string::npos;
    return dot;
}

// Folds only A-Z, byte by byte. Bytes of 0x80 and above must match exactly, so accented letters in
// UTF-8 stay case-sensitive.
bool SameTextAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

class TDirHandle {
public:
    // An empty path means the current folder, since opendir fails on an empty name.
    explicit TDirHandle(const std::string& path) : FDir(opendir(path.empty() ? "." : path.c_str())) {}
    ~TDirHandle() {
        if (FDir) closedir(FDir);
    }
    TDirHandle(const TDirHandle&) = delete;
    TDirHandle& operator=(const TDirHandle&) = delete;
    DIR* Get() const { return FDir; }

private:
    DIR* FDir;
};

// The entry of folder whose name matches component without regard to case
// (an exact match first); empty when there is none.
std::string FindEntryIgnoringCase(const std::string& folder, const std::string& component) {
    TDirHandle dir(folder);
    if (!dir.Get()) return {};
    std::string found;
    while (dirent* e = readdir(dir.Get())) {
        const std::string n = e->d_name;
        if (n == component) return n;
        // The first match that ignores case is only remembered. The loop runs on because an exact
        // match may still follow; among several inexact ones the order of readdir decides.
        if (found.empty() && SameTextAscii(n, component)) found = n;
    }
    return found;
}

}  // namespace

std::string ExtractFileName(const std::string& name) {
    const size_t sep = LastSeparator(name);
    return sep == std::string::npos ? name : name.substr(sep + 1);
}

std::string ExtractFilePath(const std::string& name) {
    const size_t sep = LastSeparator(name);
    return sep == std::string::npos ? std::string() : name.substr(0, sep + 1);
}

std::string ExtractFileExt(const std::string& name) {
    const size_t dot = ExtensionDot(name);
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExt(const std::string& name, const std::string& ext) {
    const size_t dot = ExtensionDot(name);
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ext;
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
    // Only "/" counts as a trailing delimiter here, so "a\" becomes "a\/".
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& path) {
    if (path.empty()) return true;
    // unlink removes a symbolic link itself, not the file it points to, although FileExists
    // follows links.
    if (::unlink(path.c_str()) == 0) return true;
    return errno == ENOENT;
}

namespace {

// Copies the open file src into the new file to (made exclusively, with
// src's permissions); the new file is removed again when the copy fails.
bool CopyIntoNewFile(int src, const std::string& to, mode_t mode) {
    // O_EXCL makes the open fail when the name exists, even as a dangling link. That failure
    // returns before the unlink below, so a file this call did not make is never removed. The mask
    // drops the file type bits of st_mode, and the process's umask still applies to the rest.
    TUniqueFd dst(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 07777));
    if (!dst) return false;
    std::vector<char> buffer(size_t(1) << 16);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(src, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // write may take fewer bytes than asked, so the rest is sent again from done until the
        // block is out.
        for (ssize_t done = 0; done < n && ok;) {
            const ssize_t w = ::write(dst.Get(), buffer.data() + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            // A write of 0 bytes counts as a failure; otherwise the loop could repeat for ever
            // without progress.
            ok = w > 0;
            if (ok) done += w;
        }
        if (!ok) break;
    }
    // The data is forced to the disk before success is reported, because the caller then deletes
    // the original.
    ok = ok && ::fsync(dst.Get()) == 0;
    // Close stands first in the expression so that it also runs when ok is already false; an error
    // it reports fails the copy.
    ok = dst.Close() == 0 && ok;
    if (!ok) ::unlink(to.c_str());
    return ok;
}

}  // namespace

bool MoveFileNoReplace(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return false;
    // A hard link fails when the target exists, so the rename below never
    // replaces anything; file systems without links, and moves to another
    // file system, take the copy.
    if (::link(from.c_str(), to.c_str()) == 0) {
        // For a moment both names lead to the same file. If the old one cannot be removed, the new
        // one is taken away again, so the move is either complete or undone.
        if (::unlink(from.c_str()) == 0) return true;
        ::unlink(to.c_str());
        return false;
    }
    if (errno == EEXIST) return false;
    // O_NONBLOCK keeps the open from waiting on a FIFO. The type is then checked on the open
    // descriptor, so the file tested is the one that is copied.
    TUniqueFd src(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!src || ::fstat(src.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (!CopyIntoNewFile(src.Get(), to, st.st_mode)) return false;
    if (::unlink(from.c_str()) == 0) return true;
    ::unlink(to.c_str());
    return false;
}

std::string ResolveStoredName(const std::string& folder, const std::string& relativeName) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : relativeName) {
        if (IsSeparator(c)) {
            // Empty components are dropped: "\a//b" gives "a" and "b", so doubled or leading
            // separators do not matter.
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);

    const std::string base = IncludeTrailingPathDelimiter(folder);
    std::string asWritten = base;
    for (size_t i = 0; i < parts.size(); ++i) asWritten += (i ? "/" : "") + parts[i];
    struct stat st {};
    // lstat does not follow links, so a link whose target is missing still counts as found.
    if (parts.empty() || lstat(asWritten.c_str(), &st) == 0) return asWritten;

    // Walks down one component at a time, each looked up in the folder already resolved. With
    // "sounds/rain.wav" stored in "/d", the name "Sounds\Rain.WAV" becomes "/d/sounds/rain.wav".
    std::string current = base;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string exact = current + parts[i];
        std::string next;
        if (lstat(exact.c_str(), &st) == 0) {
            next = parts[i];
        } else {
            next = FindEntryIgnoringCase(current, parts[i]);
            // One component without a match gives up the whole walk; a half-resolved path is never
            // returned.
            if (next.empty()) return asWritten;
        }
        current += next;
        if (i + 1 < parts.size()) current += "/";
    }
    return current;
}

std::string ReadFileToString(const std::string& path) {
    const TUniqueFd fd = OpenRegularFile(path, "Cannot open");
    std::string bytes;
    char buf[65536];
    for (;;) {
        const ssize_t r = ::read(fd.Get(), buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            RaiseLastOSError("Cannot read", path);
        }
        if (r == 0) break;
        bytes.append(buf, size_t(r));
    }
    return bytes;
}

std::string ReadFileHead(const std::string& path, size_t maxBytes) {
    const TUniqueFd fd = TryOpenRegularFile(path);
    if (!fd) return {};
    std::string head(maxBytes, '\0');
    try {
        // Cuts the buffer to the count ReadAt returns, so a file shorter than maxBytes leaves no
        // padding zeros at the end.
        head.resize(ReadAt(fd.Get(), head.data(), maxBytes, 0, path));
    } catch (const EInOutError&) {
        return {};
    }
    return head;
}

void WriteFileAtomic(const std::string& path, const std::string& bytes) {
    TSafeFileWriter out(path);
    out.Write(bytes.data(), bytes.size());
    out.Commit();
}

TTempFile CreatePrivateTempFile(const std::string& prefix, const std::string& extension) {
    return TTempFile(GetTempDir(), prefix, extension, 0600);
}

void SetExecutableBit(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) RaiseLastOSError("Cannot read the attributes of", path);
    const mode_t mode = st.st_mode & 07777;
    // Shifting a read bit right by two gives the execute bit of the same class: 0640 has read bits
    // 0440, which become 0110, and the result is 0750.
    const mode_t withRun = mode | ((mode & 0444) >> 2);
    if (withRun != mode && chmod(path.c_str(), withRun) != 0) RaiseLastOSError("Cannot make executable", path);
}

std::string ExecutablePath() {
    std::vector<char> buf(PATH_MAX + 1);
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) RaiseLastOSError("Cannot find the program's own file", "/proc/self/exe");
    return std::string(buf.data(), size_t(n));
}

std::string IniNameBesideExecutable(const std::string& invokedPath) {
    std::string folder = ExtractFilePath(invokedPath);
    if (folder.empty()) folder = ExtractFilePath(ExecutablePath());
    const std::string name = ExtractFileName(invokedPath);
    // The search covers the file name alone, so dots in the folder do not count. A name with its
    // only dot in front, such as ".sea", gives just ".ini".
    const size_t dot = name.rfind('.');
    return folder + (dot == std::string::npos ? name : name.substr(0, dot)) + ".ini";
}
