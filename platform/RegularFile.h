// Opening a file that a user or a stored name names, for reading, without
// ever waiting: only a regular file is opened. A named pipe (FIFO) would
// block the open until a writer comes, a device may never end (/dev/zero)
// or wait for input (a terminal), and a folder holds no data; each is
// refused with a plain reason. Every reader of such a file opens it here.
#pragma once

#include "UniqueFd.h"

#include <cstdint>
#include <string>

// The descriptor of the regular file at path (symbolic links followed),
// open for reading, close-on-exec, in blocking mode. Anything else raises
// EInOutError: what + " \"" + path + "\": " + the reason ("it is a named
// pipe, not a file", "No such file or directory", ...).
TUniqueFd OpenRegularFile(const std::string& path, const std::string& what = "Cannot open file");

// The same without raising: an empty descriptor, and the reason in *reason
// when given.
TUniqueFd TryOpenRegularFile(const std::string& path, std::string* reason = nullptr);

// A name for libraries that open files only by name: it names the open
// file itself (/proc/self/fd/N), never whatever the original name points to
// by the time the library opens it, so a file swapped for a pipe in between
// cannot block the library. Valid while fd stays open.
std::string DescriptorPath(int fd);

// Reads up to size bytes at offset (fewer at the end of the file); the
// number read. EInOutError naming path on a read error.
size_t ReadAt(int fd, void* buffer, size_t size, uint64_t offset, const std::string& path);
