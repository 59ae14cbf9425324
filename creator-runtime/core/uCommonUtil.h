// The creator's file plumbing: file containers (the payload container's
// layout, written and read through engine/uProjectExtractor.h), the
// program's own temporary folder, the base-name rule of temporary files,
// the long form of a path, and the number conversion and list errors that
// the creator's text formats report.
#pragma once

#include "Errors.h"
#include "IniFile.h"

#include <cstdint>
#include <string>
#include <vector>

// A text that should hold a number does not: "'%s' is not a valid integer value".
class EConvertError : public EOrvaneError {
public:
    using EOrvaneError::EOrvaneError;
};

// An index outside a list: "List index out of bounds (%d)".
class EListError : public EOrvaneError {
public:
    using EOrvaneError::EOrvaneError;
};
[[noreturn]] void RaiseListIndexError(int64_t index);

// A decimal integer (also "$" or "0x" hexadecimal, an optional sign,
// surrounding blanks ignored); EConvertError for anything else, quoting the
// text's first 40 characters.
int32_t StrToInt(const std::string& text);

// The file-name part of path up to and including its last dot, that dot
// being before the name's last character: "/shows/a.b.ovc" -> "a.b.".
// Empty when there is no such dot ("abc", "abc.").
std::string ExtractFileBaseName(const std::string& path);

// Writes a container of the inputs, in order, to target. With an empty
// source it is the container alone; otherwise source's bytes followed by the
// container. The new file replaces target only when complete: on failure (an
// input or source that cannot be read, an input of 2 GB or more, a target
// that cannot be written) EInOutError is raised naming the file, and target
// stays as it was.
void WriteContainer(const std::string& source, const std::string& target, const std::vector<std::string>& inputs);

// The first container in the file: true with the offset just behind its
// marker and the count stored there. False (offset and count untouched) for
// a missing file or one without a container. Never raises.
bool FindContainerMarker(const std::string& path, int64_t& offset, int32_t& count);

// Writes the first min(count, outputs) records of the file's container to
// the outputs, in order; nothing at all when it holds no container. A
// container cut short gives the record being read what is there and every
// later one an empty file. Never raises. True when the container was found
// and every record written was whole.
bool ReadContainer(const std::string& path, const std::vector<std::string>& outputs);

// The absolute path of an existing regular file, "." and ".." resolved (no
// links followed); empty for a missing file, a folder, or a path holding "*"
// or "?".
std::string ExpandLongFileName(const std::string& path);

// The name of the program's temporary folder for a program started under
// startedUnder: its file-name part cut at the first dot ("My.Show.scr" ->
// "My"); a name that would be empty becomes "OVCreator".
std::string AppTempDirName(const std::string& startedUnder);

// The running program's own temporary folder, ending in "/": a folder of
// this process alone inside the private temporary folder (GetTempDir), named
// after the program (AppTempDirName of the name it was started under) and
// the process's tag ("Sea.~1234-5678-1"), mode 0700. The same folder for
// every call of the process; made again when it went missing. EInOutError
// when it cannot be made. It goes with whatever it still holds when the
// process ends (also on a termination signal), and a later program removes
// it when this one ended without that (SIGKILL).
std::string GetAppTempDir();
// Removes the program's temporary folder when it exists and is empty (files
// still in it keep it). The next GetAppTempDir makes it again.
void RemoveAppTempDir();
// Removes the program's temporary folder with everything in it (a program
// whose files there belong to it alone, such as the creator, at its end).
void RemoveAppTempDirWithContent();

// An INI file's content as it is now; a missing or unreadable file reads as
// empty, so that every key gives its default.
TMemIniFile ReadIniSnapshot(const std::string& path);
