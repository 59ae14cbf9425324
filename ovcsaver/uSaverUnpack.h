// The files a built slideshow screensaver carries behind its program (four
// records: the creator project "OVC.res", the list of stored names
// "OVFilenames.res", the container of stored files "OVFiles.res" and the
// designed windows "OVGUI.oui"), unpacked into the program's own temporary
// folder and removed again. No widget here.
//
// The stored names come from a file people pass around, so they are never
// trusted as paths: only the part after the last "/" or "\" counts, an
// empty name, ".", ".." or the name of a record file is skipped, and a name
// is written once, by its first line: later lines of that name are passed
// over (nothing could find them), except the preview picture's, which gets
// a name of its own ("~1" before its extension). Nothing is written outside
// the folder, and no file is overwritten.
#pragma once

#include "Errors.h"

#include <functional>
#include <string>
#include <vector>

class TOVCProject;

// The program carries no slideshow: no payload, or fewer than four records.
class ENoSlideshow : public EOrvaneError {
public:
    using EOrvaneError::EOrvaneError;
};

// The unpacking ended early on a request to stop.
class EUnpackStopped : public EOrvaneError {
public:
    using EOrvaneError::EOrvaneError;
};

// The four record files, in payload order.
inline constexpr const char* kSaverRecordNames[] = {"OVC.res", "OVFilenames.res", "OVFiles.res", "OVGUI.oui"};
inline constexpr int kSaverRecordCount = 4;

// The file name a line of "OVFilenames.res" is unpacked under: the part
// after its last "/" or "\" (a CR at the end dropped); empty when the line
// names nothing that may be written (empty, ".", "..", a record file's name,
// in any letter case).
std::string StoredFileName(const std::string& line);

// The text "<file> carries no slideshow." for the program file.
std::string NoSlideshowMessage(const std::string& programFile);

// Where one run unpacked its files: the folder (ending in "/") and every
// file written there, records first.
struct TSaverUnpack {
    std::string Folder;
    std::vector<std::string> Written;
};

// Unpacks exePath's payload into folder (an existing folder of this process
// alone) and loads the creator project from it: its file list entries and
// preview picture then name the unpacked files, its designed-window file is
// "OVGUI.oui" there, its music setting is left as stored. ENoSlideshow when
// exePath carries no payload, fewer than four records, a payload cut short
// anywhere, or more stored names than whole stored files behind them
// (nothing is unpacked then, or kept); EInOutError when the records
// cannot be written into folder; EOrvaneError when the project record is no
// creator project. stop, when given, is asked between files and between blocks of
// a large file: when it answers true the unpacking ends with
// EUnpackStopped. `unpacked` lists what was written, also when an error is
// raised on the way.
void UnpackSaverProject(TOVCProject& project, const std::string& exePath, const std::string& folder,
                        TSaverUnpack& unpacked, const std::function<bool()>& stop = {});

// Deletes the folder of unpacked with everything in it (the folder is this
// process's own), or without a folder the files of unpacked. Missing files
// are skipped; raises nothing.
void RemoveSaverTempFiles(TSaverUnpack& unpacked);
