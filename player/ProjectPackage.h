// Project packages (".ovi"): one project file handed out together with the
// name it is to be installed under.
//
// Layout: a name line (8-bit text ended by a line feed; a carriage return
// before the line feed is not part of the name), then every remaining byte
// unchanged: a complete project file. The package has no signature, length
// or checksum of its own.
//
// The name line comes from whoever made the package, so it is only ever used
// reduced to a bare file name: it can never name another folder.
#pragma once

#include "Errors.h"

#include <string>

// The file is no project package (it holds no name line).
class EPackageError : public EOrvaneError {
public:
    using EOrvaneError::EOrvaneError;
};

// The name line as stored, without its line end. EInOutError when the file
// cannot be read (a pipe, a device or a folder is never read), EPackageError
// when no line feed ends a line of at most 4096 bytes.
std::string ReadPackageNameLine(const std::string& packagePath);

// A name reduced to a bare file name: everything up to the last "/" or "\"
// dropped, control bytes dropped; "." and ".." give an empty name.
std::string BareFileName(const std::string& name);

// The file name proposed for the project of a package whose name line is
// given: the bare name with the part after its last "." replaced by "ovp"
// ("Lake.ovp" stays "Lake.ovp", "Lake.v2.dat" gives "Lake.v2.ovp"); a name
// without a dot gets ".ovp" added. Empty when the bare name is empty.
std::string ProposedProjectFileName(const std::string& nameLine);

// Writes the package's project part (every byte after the first line feed)
// to target, once it has loaded as a project. The bytes go to a temporary
// file beside target that replaces it only when the whole part has been
// copied: a package without a name line or whose project does not load
// (EPackageError, naming the reason) or a failed read or write (EInOutError)
// leaves whatever was at target as it was.
void CopyPackageProject(const std::string& packagePath, const std::string& target);
