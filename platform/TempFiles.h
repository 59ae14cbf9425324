// Temporary files that never outlive their program for good.
//
// Every temporary file and folder a program makes carries its process tag
// in its name: "lake.avi.~28058-4410-2.tmp" is the base name, ".~", the
// process id, the process's start time (clock ticks since the system
// started, as /proc gives it), a counter of the process and an extension.
// The start time tells a running program from a process id used again
// later. While a file exists its program holds a lock on it, so a program
// on another machine sharing the folder (or in another process namespace),
// to which the id means nothing, still counts as running.
//
// A program's temporary files go:
//  - the normal way: the writer renames or removes its file (TTempFile,
//    TTempFolder);
//  - on SIGTERM, SIGINT and SIGHUP: everything the process has made and not
//    yet removed is registered here and removed before the program ends
//    with the signal's default action (EndProcessOnSignal); at exit() too,
//    for a program that ends from deep inside;
//  - after a crash or SIGKILL: the next program that writes in the folder
//    (the private temporary folder: the next that uses it) removes what
//    processes that no longer run left there (RemoveLeftovers).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// A process as temporary names carry it.
struct TProcessTag {
    pid_t Pid = 0;
    uint64_t Start = 0;  // start time in clock ticks since boot; 0 unknown
    bool operator==(const TProcessTag& o) const { return Pid == o.Pid && Start == o.Start; }
};

// This process's tag.
TProcessTag OwnProcessTag();
// True while the process the tag names runs: a process of that id that
// started at that time (a zombie counts). Where the start time cannot be
// read, any process of that id counts.
bool ProcessRuns(const TProcessTag& tag);

// The parts of a tagged name: Base + ".~" + pid + "-" + start, then "-" +
// Unique when there is one, then Extension (empty or beginning with ".").
struct TTaggedName {
    std::string Base;
    TProcessTag Tag;
    std::string Unique;  // digits and letters; empty in a name without one
    std::string Extension;
};
// The tagged parts of a file name, nothing when it carries no tag.
std::optional<TTaggedName> ParseTaggedName(const std::string& fileName);
// A name of this process: base, the tag, the next number of the process's
// counter (unless withoutCounter) and extension. The base is cut so that the
// whole name has at most limit bytes.
std::string TaggedName(const std::string& base, const std::string& extension, size_t limit = 255,
                       bool withoutCounter = false);

// What TTempFile and TTempFolder hold of what they made: its path, the
// descriptor that keeps it locked, and its entry in the table a signal
// handler reads. Moving it hands all three over.
class TTempEntry {
public:
    TTempEntry() = default;
    TTempEntry(std::string path, int fd, bool folder);
    TTempEntry(TTempEntry&& o) noexcept;
    TTempEntry& operator=(TTempEntry&& o) noexcept;
    TTempEntry(const TTempEntry&) = delete;
    TTempEntry& operator=(const TTempEntry&) = delete;
    ~TTempEntry() { Forget(); }

    std::string Path;
    int Fd = -1;
    // Closes the descriptor (the lock goes with it); close(2)'s result.
    int Close();
    // Closes, leaves the table and forgets the path.
    void Forget();

private:
    int FSlot = -1;
};

// A new temporary file of this process in folder (base + tag + extension),
// created exclusively (never through a link), locked and registered for
// removal on a termination signal. It is removed when the object goes
// unless the writer renamed it and said so (Renamed).
class TTempFile {
public:
    TTempFile() = default;
    // EInOutError naming the folder's file and the system's reason when the
    // file cannot be made. mode: the new file's permissions.
    TTempFile(const std::string& folder, const std::string& base, const std::string& extension, mode_t mode = 0600);
    ~TTempFile();
    TTempFile(TTempFile&& o) noexcept = default;
    TTempFile& operator=(TTempFile&& o) noexcept;

    const std::string& Path() const { return FEntry.Path; }
    // The file opened for writing (-1 once closed).
    int Fd() const { return FEntry.Fd; }
    // Closes the descriptor (the lock goes with it); close(2)'s result.
    int Close() { return FEntry.Close(); }
    // Removes the file and forgets it; true when it is gone (also when it
    // was never made or is gone already).
    bool Remove();
    // The file was renamed away (or handed on): nothing to remove any more.
    void Renamed() { FEntry.Forget(); }

private:
    TTempEntry FEntry;
};

// A new folder of this process (mode 0700) in parent (prefix + tag), locked
// and registered like a temporary file; removed with everything in it when
// the object goes. EInOutError when it cannot be made.
class TTempFolder {
public:
    TTempFolder() = default;
    TTempFolder(const std::string& parent, const std::string& prefix);
    ~TTempFolder();
    TTempFolder(TTempFolder&& o) noexcept = default;
    TTempFolder& operator=(TTempFolder&& o) noexcept;

    // The folder, ending in "/"; empty once removed.
    const std::string& Path() const { return FEntry.Path; }
    // Removes the folder with its content (links inside are removed, never
    // followed); true when it is gone.
    bool Remove();
    // Removes the folder only when it is empty; true when it is gone.
    bool RemoveIfEmpty();

private:
    TTempEntry FEntry;
};

// A file given to another program, which may outlive this one: a lock
// shared with every program this one starts afterwards (they inherit it),
// so the file counts as in use while any of them runs. The file itself is
// not removed by the object.
class TFileHold {
public:
    TFileHold() = default;
    // Holds the file at path when it can be opened; holds nothing otherwise.
    explicit TFileHold(const std::string& path);
    ~TFileHold();
    TFileHold(TFileHold&& o) noexcept;
    TFileHold& operator=(TFileHold&& o) noexcept;
    TFileHold(const TFileHold&) = delete;
    TFileHold& operator=(const TFileHold&) = delete;
    bool Holds() const { return FFd >= 0; }

private:
    int FFd = -1;
};

// Which leftovers a folder may lose: the tagged names to consider, and
// whether folders count (the private temporary folder's own).
struct TLeftoverRule {
    std::function<bool(const TTaggedName&)> Names;
    bool Folders = false;
};
// The temporary files TSafeFileWriter leaves beside its targets:
// "NAME.~PID-START-N.tmp".
TLeftoverRule WriterLeftovers();

// Removes from folder the entries whose names the rule takes and whose
// process no longer runs: only regular files (and folders, when the rule
// says) that belong to this user, never links, and none that a program
// holds locked. Never raises; the number removed.
int RemoveLeftovers(const std::string& folder, const TLeftoverRule& rule);
// The same, once per folder for the life of the process.
void RemoveLeftoversOnce(const std::string& folder, const TLeftoverRule& rule);

// Removes every file and folder of this process that is registered and not
// yet removed. Safe inside a signal handler.
void RemoveOwnTempFiles() noexcept;
// Removes the process's temporary files and ends it by the signal's default
// action, so that its exit status is the signal's. Safe inside a signal
// handler.
[[noreturn]] void EndProcessOnSignal(int signal) noexcept;
// SIGTERM, SIGINT and SIGHUP, unless they are ignored, end the process
// through EndProcessOnSignal (its temporary files removed first).
void EndOnTerminationSignals();
