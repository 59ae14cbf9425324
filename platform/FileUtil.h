// File and file-name helpers shared by every program.
//
// Stored names come from files made on either system, so the name helpers
// accept "\" as well as "/" as a folder separator. Paths handed to the file
// functions are native "/" paths.
#pragma once

#include "TempFiles.h"

#include <string>

// The part after the last "/" or "\" (the whole name when there is none).
std::string ExtractFileName(const std::string& name);
// The part up to and including the last "/" or "\" (empty when there is none).
std::string ExtractFilePath(const std::string& name);
// The extension of the file-name part, dot included ("" when it has no dot).
std::string ExtractFileExt(const std::string& name);
// The name with its extension replaced by ext (ext includes its dot; an
// empty ext removes the extension). A name without extension gets ext added.
std::string ChangeFileExt(const std::string& name, const std::string& ext);
// The name with a "/" added when it does not end in one (empty stays empty).
std::string IncludeTrailingPathDelimiter(const std::string& path);

bool FileExists(const std::string& path);       // a regular file (links followed)
bool DirectoryExists(const std::string& path);  // a folder (links followed)
// Removes a file. True when the file is gone afterwards (also when it was
// never there); false when it could not be removed.
bool DeleteFile(const std::string& path);

// Moves a regular file to a new name, never replacing a file that is
// there: across file systems it is copied into a new file (created
// exclusively) and the original removed once the copy is whole. True when
// the file now lives under the new name only; false (nothing changed) when
// the target exists or the move fails.
bool MoveFileNoReplace(const std::string& from, const std::string& to);

// A stored relative name ("sounds\Rain.wav", "Files/a.JPG") inside folder.
// When folder + name exists as written, that path; otherwise each component
// is looked up without regard to letter case in the folder above it. The
// result is a native path; when nothing matches, folder + the name as written
// (with "/" separators).
std::string ResolveStoredName(const std::string& folder, const std::string& relativeName);

// The whole file as bytes; EInOutError when it cannot be read.
std::string ReadFileToString(const std::string& path);
// The first bytes (at most maxBytes) of a regular file, for telling its kind
// by content; empty for anything else (missing, unreadable, a folder or a
// FIFO, which is never waited on).
std::string ReadFileHead(const std::string& path, size_t maxBytes);
// Writes bytes to a temporary file beside path and renames it over path, so
// the old file stays whole when anything fails (EInOutError then). A path
// that is a symbolic link keeps the link: the file it points to is replaced
// (or made). A file the user may not write is refused (TSafeFileWriter).
void WriteFileAtomic(const std::string& path, const std::string& bytes);

// A new, empty file of this process in the private temporary folder
// (GetTempDir): prefix, the process's tag, extension ("~OVPreview.~1234-
// 5678-3.OVP"), created exclusively and never through a link, mode 0600.
// Removed when the object goes, and on a termination signal. EInOutError
// when it cannot be made.
TTempFile CreatePrivateTempFile(const std::string& prefix, const std::string& extension);

// Adds the execute bits wherever the file has read bits (EInOutError on failure).
void SetExecutableBit(const std::string& path);

// The running program's own file (/proc/self/exe).
std::string ExecutablePath();

// The settings file named after a program: the program's folder, its file
// name cut before the last dot (the whole name when it has none), ".ini".
// invokedPath is the name the program was started under (argv[0]); its
// folder is used when it has one, else the folder of ExecutablePath().
// "Sea.scr" -> "Sea.ini", "OVCSaver" -> "OVCSaver.ini".
std::string IniNameBesideExecutable(const std::string& invokedPath);
