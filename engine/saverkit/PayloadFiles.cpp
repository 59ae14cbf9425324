#include "PayloadFiles.h"

#include "Errors.h"
#include "FileUtil.h"
#include "Folders.h"
#include "UniqueFd.h"
#include "uProjectExtractor.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

TPayloadFiles::TPayloadFiles(std::string folder) : FFolder(std::move(folder)) {}

void TPayloadFiles::Find(const std::string& programFile) {
    FProgramFile = programFile;
    int64_t offset = 0;
    int32_t count = 0;
    FCount = FindPayloadMarker(programFile, offset, count) ? std::max<int32_t>(count, 0) : 0;
}

std::string TPayloadFiles::NewFile(const TPayloadRecordName& name) const {
    if (FFolder.empty()) return CreateUniqueTempFile(name.Prefix, name.Extension);
    const std::string path = IncludeTrailingPathDelimiter(FFolder) + name.Prefix + name.Extension;
    TUniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd) RaiseLastOSError("Cannot create", path);
    return path;
}

bool TPayloadFiles::Extract(const std::vector<TPayloadRecordName>& names) {
    const size_t n = std::min(names.size(), size_t(FCount));
    std::vector<std::string> targets;
    for (size_t i = 0; i < n; ++i) {
        FPaths.push_back(NewFile(names[i]));
        targets.push_back(FPaths.back());
    }
    if (targets.empty()) return true;
    return ExtractPayloadFiles(FProgramFile, targets);
}

void TPayloadFiles::DeleteRecord(size_t record) {
    if (record < FPaths.size() && !FPaths[record].empty() && DeleteFile(FPaths[record])) FPaths[record].clear();
}

bool TPayloadFiles::DeleteAll() {
    bool all = true;
    for (std::string& path : FPaths) {
        if (path.empty()) continue;
        if (DeleteFile(path))
            path.clear();
        else
            all = false;
    }
    if (all) FPaths.clear();
    return all;
}

TSaverTempFolder::TSaverTempFolder(const std::string& prefix) {
    std::string pattern = GetTempDir() + prefix + "-" + std::to_string(getpid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) RaiseLastOSError("Cannot create a folder in", GetTempDir());
    FPath = pattern + "/";
}

bool TSaverTempFolder::Remove() {
    if (FPath.empty()) return true;
    std::error_code ec;
    // Links inside are removed themselves, never followed.
    std::filesystem::remove_all(FPath, ec);
    if (std::filesystem::exists(std::filesystem::symlink_status(FPath, ec))) return false;
    FPath.clear();
    return true;
}
