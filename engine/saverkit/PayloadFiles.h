// The files a built screensaver carries behind its program, unpacked for the
// time they are needed. By default each record goes straight into the
// private temporary folder, to a new file whose name is unique to the
// process (prefix, the process's tag, extension: TTempFile). A program that
// unpacks many files under their stored names gives a folder of its own
// instead (a TTempFolder): each record then goes to that folder + prefix +
// extension. Files are always created new, so an existing file or link is
// never reused; every file made is deleted again by DeleteAll (and by the
// destructor), and on a termination signal.
#pragma once

#include "TempFiles.h"

#include <cstdint>
#include <string>
#include <vector>

// A record's file name: prefix, (a part unique to the process,) extension.
struct TPayloadRecordName {
    std::string Prefix;
    std::string Extension;
};

class TPayloadFiles {
public:
    // folder: where the records go under their own names ("" for unique
    // names in the private temporary folder).
    explicit TPayloadFiles(std::string folder = {});
    ~TPayloadFiles() { DeleteAll(); }
    TPayloadFiles(const TPayloadFiles&) = delete;
    TPayloadFiles& operator=(const TPayloadFiles&) = delete;

    // Looks for the payload behind programFile. Count() is then its record
    // count, 0 when the file carries none (or a count below zero).
    void Find(const std::string& programFile);
    int32_t Count() const { return FCount; }

    // Unpacks the first records, one per name (never more than Count()).
    // Creating a file may fail (EInOutError); the files made until then stay
    // known and are deleted with the rest. True when every record unpacked
    // was copied whole.
    bool Extract(const std::vector<TPayloadRecordName>& names);
    // Why the last Extract could not write a file (a full or read-only
    // temporary folder), naming the file and the system's reason; empty
    // when nothing failed there.
    const std::string& WriteProblem() const { return FWriteProblem; }

    // The unpacked files, record 0 first.
    const std::vector<std::string>& Paths() const { return FPaths; }
    std::string PathOf(size_t record) const { return record < FPaths.size() ? FPaths[record] : std::string(); }

    // Deletes one unpacked file early (the dialog drops its project file
    // once loaded).
    void DeleteRecord(size_t record);
    // Deletes every unpacked file; true when none is left.
    bool DeleteAll();

private:
    // A new file for a record; in the private temporary folder it is kept
    // in FTempFiles.
    std::string NewFile(const TPayloadRecordName& name);
    bool DeleteFileOf(size_t record);

    std::string FFolder;
    std::string FProgramFile;
    int32_t FCount = 0;
    std::vector<std::string> FPaths;
    std::string FWriteProblem;
    std::vector<TTempFile> FTempFiles;  // parallel to FPaths where they are temporary files
};
