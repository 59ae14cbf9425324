// Writing a file the user may lose: the bytes go to a temporary file beside
// the target, which replaces the target (rename) only when it is complete.
// A failed or abandoned write leaves the old file as it was and removes the
// temporary file; so does a termination signal, and a program that finds
// the temporary file of one that no longer runs removes it (TempFiles.h).
#pragma once

#include "TempFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>

class TSafeFileWriter {
public:
    // Creates the temporary file beside path (same folder, so the final
    // rename stays on one file system; its name within the folder's name
    // limit, carrying the process's tag). A path that is a symbolic link,
    // also one whose file does not exist yet, is written through: the link
    // stays. Raises EInOutError when it cannot, and when the target exists
    // and the user may not write it (EACCES, or EROFS on a read-only file
    // system): a read-only file stays as it is.
    explicit TSafeFileWriter(const std::string& path);
    // Without Commit: the temporary file is removed, the target untouched.
    ~TSafeFileWriter();
    TSafeFileWriter(const TSafeFileWriter&) = delete;
    TSafeFileWriter& operator=(const TSafeFileWriter&) = delete;

    // Writes n bytes (buffered); EInOutError on failure.
    void Write(const void* data, size_t n);
    // Writes the whole content of the file at path. A failure to read it
    // raises EInOutError with readError, the path and the reason; a failure
    // to write raises as Write does (naming this writer's file).
    void WriteFileContent(const std::string& path, const std::string& readError);
    // Moves the write position to offset from the start of the file (for
    // formats that patch their headers once the data is written); what was
    // buffered is written first. EInOutError on failure.
    void Seek(uint64_t offset);
    // Flushes, syncs and closes the temporary file and renames it over the
    // target. EInOutError on failure (the target then stays as it was).
    void Commit();
    // Drops everything written: removes the temporary file.
    void Abandon();

    const std::string& TargetPath() const { return FTarget; }
    const std::string& TempPath() const { return FTemp; }
    uint64_t BytesWritten() const { return FWritten; }

private:
    void Flush();
    std::string FTarget;  // the path renamed to (symbolic links resolved)
    std::string FGiven;   // the path as given, for messages
    std::string FTemp;
    TTempFile FTempFile;
    int FFd = -1;  // FTempFile's descriptor while it is written
    uint64_t FWritten = 0;
    std::string FBuffer;
};
