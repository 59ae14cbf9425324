/*
 * Unpacks a program's payload into new files and keeps track of them until they are deleted. Find
 * must run before Extract, which relies on the program name and record count stored there. Two
 * lists share the record number as their index, one of paths and one of temporary files, and the
 * deleting methods depend on them staying in step.
 */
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
#include <unistd.h>

TPayloadFiles::TPayloadFiles(std::string folder) : FFolder(std::move(folder)) {}

void TPayloadFiles::Find(const std::string& programFile) {
    FProgramFile = programFile;
    int64_t offset = 0;
    int32_t count = 0;
    FCount = FindPayloadMarker(programFile, offset, count) ? std::max<int32_t>(count, 0) : 0;
}

std::string TPayloadFiles::NewFile(const TPayloadRecordName& name) {
    if (FFolder.empty()) {
        FTempFiles.push_back(CreatePrivateTempFile(name.Prefix, name.Extension));
        return FTempFiles.back().Path();
    }
    const std::string path = IncludeTrailingPathDelimiter(FFolder) + name.Prefix + name.Extension;
    TUniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd) RaiseLastOSError("Cannot create", path);
    // An empty entry keeps this list as long as FPaths, so DeleteFileOf finds no path in it and
    // deletes by name instead.
    FTempFiles.emplace_back();  // the folder is the temporary one
    return path;
}

bool TPayloadFiles::Extract(const std::vector<TPayloadRecordName>& names) {
    FWriteProblem.clear();
    const size_t n = std::min(names.size(), size_t(FCount));
    std::vector<std::string> targets;
    for (size_t i = 0; i < n; ++i) {
        // The path is stored before the next file is made, so a throw from NewFile leaves the
        // earlier ones for DeleteAll.
        FPaths.push_back(NewFile(names[i]));
        targets.push_back(FPaths.back());
    }
    if (targets.empty()) return true;
    return ExtractPayloadFiles(FProgramFile, targets, {}, &FWriteProblem);
}

bool TPayloadFiles::DeleteFileOf(size_t record) {
    const bool gone = record < FTempFiles.size() && !FTempFiles[record].Path().empty() ? FTempFiles[record].Remove()
                                                                                         : DeleteFile(FPaths[record]);
    // The entry is emptied, not erased, so later records keep their numbers; after a failure the
    // path stays for another try.
    if (gone) FPaths[record].clear();
    return gone;
}

void TPayloadFiles::DeleteRecord(size_t record) {
    if (record < FPaths.size() && !FPaths[record].empty()) DeleteFileOf(record);
}

bool TPayloadFiles::DeleteAll() {
    bool all = true;
    for (size_t i = 0; i < FPaths.size(); ++i)
        if (!FPaths[i].empty() && !DeleteFileOf(i)) all = false;
    if (all) {
        FPaths.clear();
        FTempFiles.clear();
    }
    return all;
}
