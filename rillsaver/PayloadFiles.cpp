/*
 * Finds how many records a program file's payload holds, unpacks the leading ones into new
 * temporary files and deletes those again. Find comes first, because Extract takes the program
 * name and record count from it. An emptied path marks a deleted file, which later deletes skip.
 */
#include "PayloadFiles.h"

#include "FileUtil.h"
#include "uProjectExtractor.h"

#include <algorithm>

void TPayloadFiles::Find(const std::string& programFile) {
    FProgramFile = programFile;
    int64_t offset = 0;
    int32_t count = 0;
    FCount = FindPayloadMarker(programFile, offset, count) ? std::max<int32_t>(count, 0) : 0;
}

bool TPayloadFiles::Extract(const std::vector<TPayloadRecordName>& names) {
    const size_t n = std::min(names.size(), size_t(FCount));
    std::vector<std::string> targets;
    for (size_t i = 0; i < n; ++i) {
        // Listed before unpacking starts, so DeleteAll also covers a failed extraction.
        FPaths.push_back(CreateUniqueTempFile(names[i].Prefix, names[i].Extension));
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
    // Paths that could not be deleted stay listed for another try.
    if (all) FPaths.clear();
    return all;
}
