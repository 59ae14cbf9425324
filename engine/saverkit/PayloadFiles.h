// The files a built screensaver carries behind its program, unpacked for the
// time they are needed. By default each record goes straight into the
// private temporary folder, to a new file whose name is unique to the
// process (prefix, a unique part, extension). A program that unpacks many
// files under their stored names gives a folder of its own instead (see
// TSaverTempFolder): each record then goes to that folder + prefix +
// extension. Files are always created new, so an existing file or link is
// never reused; every file made is deleted again by DeleteAll (and by the
// destructor).
#pragma once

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

    // The unpacked files, record 0 first.
    const std::vector<std::string>& Paths() const { return FPaths; }
    std::string PathOf(size_t record) const { return record < FPaths.size() ? FPaths[record] : std::string(); }

    // Deletes one unpacked file early (the dialog drops its project file
    // once loaded).
    void DeleteRecord(size_t record);
    // Deletes every unpacked file; true when none is left.
    bool DeleteAll();

private:
    std::string NewFile(const TPayloadRecordName& name) const;

    std::string FFolder;
    std::string FProgramFile;
    int32_t FCount = 0;
    std::vector<std::string> FPaths;
};

// A folder of this process's own inside the private temporary folder
// (prefix, a unique part; mode 0700), made by the constructor and removed
// with everything in it by the destructor. EInOutError when it cannot be
// made.
class TSaverTempFolder {
public:
    explicit TSaverTempFolder(const std::string& prefix);
    ~TSaverTempFolder() { Remove(); }
    TSaverTempFolder(const TSaverTempFolder&) = delete;
    TSaverTempFolder& operator=(const TSaverTempFolder&) = delete;

    // The folder, ending in "/"; empty once removed.
    const std::string& Path() const { return FPath; }
    // Removes the folder and its content; true when it is gone.
    bool Remove();

private:
    std::string FPath;
};
