// The payload container: whole files packed behind a marker, appended to a
// copy of a screensaver program or written as a file of its own.
//
// Layout (integers 32-bit signed, little-endian): the 13 marker bytes, each
// a character of PayloadMarker plus one; the file count N; then N records of
// a size S and the file's S bytes. Programs hold the marker only in its plain
// form, so a program file is never taken for a container; the shifted form
// is computed at run time and is never a constant of any program.
//
// Files are scanned for the marker in blocks of 1001 bytes and copied in
// blocks of kPayloadCopyBlock bytes (a copy a thousand times faster than in
// 1001-byte blocks); no copy holds a whole file in memory. Only
// ReadPayloadRecords keeps records in memory, each within a size limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr char PayloadMarker[] = "{OVRESROURCE}";
inline constexpr size_t kPayloadMarkerLength = 13;
inline constexpr size_t kPayloadBlockSize = 1001;
inline constexpr size_t kPayloadCopyBlock = size_t(1) << 20;

// Writes templatePath's bytes (when it is not empty; else the target's own
// bytes, when it exists) followed by a container of the files, in list
// order, to target. The new content goes to a temporary file that replaces
// target only when complete: on any failure (a template or file that cannot
// be read, a target that cannot be written, a file too large for a record)
// EInOutError is raised and target stays as it was.
void AppendPayloadFiles(const std::string& templatePath, const std::string& target,
                        const std::vector<std::string>& files);

// Writes a container of the files alone to target (whatever target held
// before is not kept), through a temporary file that replaces target only
// when complete; failures as AppendPayloadFiles.
void WritePayloadFiles(const std::string& target, const std::vector<std::string>& files);

// Scans the file for the first complete marker. True with offset (the
// position just behind the marker) and the count stored there; false for a
// missing file, a file without a marker, or a marker without a whole count
// behind it. Never raises.
bool FindPayloadMarker(const std::string& path, int64_t& offset, int32_t& count);

// The records of a container read into memory, for containers of small
// records (a creator project, installer options).
struct TPayloadRecords {
    bool Found = false;                // a marker with a whole count behind it
    int32_t Count = 0;                 // the count stored there
    std::vector<std::string> Records;  // the first min(Count, maxRecords) records
    bool Whole = false;                // found, and every record read was there whole
};

// The first min(count, maxRecords) records of the file's first container.
// A container cut short gives the record being read the bytes that are
// there and every later record empty. A record that declares more than
// maxRecordBytes (or a negative size) is refused before any of it is read:
// it and every later record come out empty, and the result is not whole.
// Nothing is found for a missing file or one without a container. Never
// raises.
TPayloadRecords ReadPayloadRecords(const std::string& path, size_t maxRecords, int64_t maxRecordBytes);
// True when the file's first container holds at least `records` records and
// the first `records` of them are there whole (only their sizes are read).
bool PayloadIsWhole(const std::string& path, size_t records);
// The same as ReadPayloadRecords for a file's bytes held in memory.
TPayloadRecords ReadPayloadRecordsFromMemory(const uint8_t* data, size_t size, size_t maxRecords,
                                             int64_t maxRecordBytes);

// Writes record i of the file's container to names[i], for the first
// min(count, names.size()) records; later names are not touched, and nothing
// is written when the file has no container. A container cut short, or a
// record size that is negative or runs past the end of the file, ends the
// copy of that record at the end of the file, and the later records come out
// as empty files. An output that cannot be created is skipped. stop, when
// given, is asked before each record and between blocks of a record: when
// it answers true the copy ends at once (the files written so far stay) and
// the result is false. Never raises; true when the container was found and
// every record copied was written whole. problem, when given, receives the
// first output that could not be made or written, named with the system's
// reason ("Cannot write file "...": No space left on device").
bool ExtractPayloadFiles(const std::string& path, const std::vector<std::string>& names,
                         const std::function<bool()>& stop = {}, std::string* problem = nullptr);
