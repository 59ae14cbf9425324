#include "ProjectPackage.h"

#include "FileUtil.h"
#include "RegularFile.h"
#include "SafeFile.h"
#include "UniqueFd.h"
#include "uOVProject.h"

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

// Reads up to and including the first line feed, which must come within
// the first kMaxNameLine bytes: a name line is a file name, so anything
// longer is no package (and an endless file is never read on). name
// receives the line; rest the bytes read after the line feed in the same
// block.
void ReadNameLine(int fd, const std::string& path, std::string& name, std::string& rest) {
    std::vector<char> buffer(kMaxNameLine + 1);
    size_t got = 0;
    const char* lf = nullptr;
    while (!lf && got < buffer.size()) {
        const size_t n = ReadBlock(fd, buffer.data() + got, buffer.size() - got, path);
        if (n == 0) RaiseNoNameLine(path);
        lf = static_cast<const char*>(std::memchr(buffer.data() + got, '\n', n));
        got += n;
    }
    if (!lf)
        throw EPackageError("The file " + path + " is not a project package: its first line is longer than " +
                            std::to_string(kMaxNameLine) + " bytes.");
    name.assign(buffer.data(), size_t(lf - buffer.data()));
    rest.assign(lf + 1, size_t(buffer.data() + got - (lf + 1)));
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

    // The project part is staged in the private temporary folder and loaded
    // there: only a project that loads reaches the target.
    const TTempFile staged = CreatePrivateTempFile("~OVPackage", ".ovp");
    {
        TSafeFileWriter out(staged.Path());
        out.Write(rest.data(), rest.size());
        std::vector<char> buffer(kBlockSize);
        while (const size_t n = ReadBlock(fd.Get(), buffer.data(), buffer.size(), packagePath))
            out.Write(buffer.data(), n);
        out.Commit();
    }
    TProject project;
    if (!project.LoadFromFile(staged.Path()))
        throw EPackageError("The file " + packagePath + " holds no project that can be installed: " +
                            project.LoadError() + ".");
    TSafeFileWriter out(target);
    out.WriteFileContent(staged.Path(), "Cannot read file");
    out.Commit();
}
