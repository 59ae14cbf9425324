#include "ProjectPackage.h"

#include "FileUtil.h"
#include "RegularFile.h"
#include "SafeFile.h"
#include "UniqueFd.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kMaxNameLine = 4096;
constexpr size_t kBlockSize = 1 << 16;

TUniqueFd OpenPackage(const std::string& path) { return OpenRegularFile(path); }

// One read; 0 at the end of the file.
size_t ReadBlock(int fd, char* buffer, size_t size, const std::string& path) {
    while (true) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) return size_t(n);
        if (errno != EINTR) RaiseLastOSError("Cannot read file", path);
    }
}

[[noreturn]] void RaiseNoNameLine(const std::string& path) {
    throw EPackageError("The file " + path +
                        " is not a complete project package: it ends before the end of its name line.");
}

// Reads up to and including the first line feed. name receives the line
// (at most kMaxNameLine bytes); rest receives the bytes read after the line
// feed in the same block.
void ReadNameLine(int fd, const std::string& path, std::string& name, std::string& rest) {
    std::vector<char> buffer(kBlockSize);
    name.clear();
    rest.clear();
    while (true) {
        const size_t n = ReadBlock(fd, buffer.data(), buffer.size(), path);
        if (n == 0) RaiseNoNameLine(path);
        const char* lf = static_cast<const char*>(std::memchr(buffer.data(), '\n', n));
        const size_t lineBytes = lf ? size_t(lf - buffer.data()) : n;
        if (name.size() < kMaxNameLine)
            name.append(buffer.data(), std::min(lineBytes, kMaxNameLine - name.size()));
        if (lf) {
            rest.assign(lf + 1, size_t(buffer.data() + n - (lf + 1)));
            break;
        }
    }
    if (!name.empty() && name.back() == '\r') name.pop_back();
}

}  // namespace

std::string ReadPackageNameLine(const std::string& packagePath) {
    TUniqueFd fd = OpenPackage(packagePath);
    std::string name, rest;
    ReadNameLine(fd.Get(), packagePath, name, rest);
    return name;
}

std::string BareFileName(const std::string& name) {
    std::string bare;
    for (const char c : ExtractFileName(name)) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) bare += c;
    }
    if (bare == "." || bare == "..") bare.clear();
    return bare;
}

std::string ProposedProjectFileName(const std::string& nameLine) {
    const std::string bare = BareFileName(nameLine);
    if (bare.empty()) return bare;
    const size_t dot = bare.rfind('.');
    return (dot == std::string::npos ? bare : bare.substr(0, dot)) + ".ovp";
}

void CopyPackageProject(const std::string& packagePath, const std::string& target) {
    TUniqueFd fd = OpenPackage(packagePath);
    std::string name, rest;
    ReadNameLine(fd.Get(), packagePath, name, rest);

    TSafeFileWriter out(target);
    out.Write(rest.data(), rest.size());
    std::vector<char> buffer(kBlockSize);
    while (const size_t n = ReadBlock(fd.Get(), buffer.data(), buffer.size(), packagePath))
        out.Write(buffer.data(), n);
    out.Commit();
}
