// Helpers shared by the tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A fresh temporary folder, removed with everything in it when the object
// goes. It also points the system's folders (ORVANE_WINDOWS_DIR,
// ORVANE_PROGRAM_FILES, TMPDIR, XDG_RUNTIME_DIR, XDG_DATA_HOME) into itself
// while it lives, when asked.
class TTempDir {
public:
    explicit TTempDir(bool redirectSystemFolders = false);
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    std::string operator/(const std::string& name) const { return (FPath / name).string(); }

private:
    std::filesystem::path FPath;
    bool FRedirected = false;
    std::vector<std::pair<std::string, std::string>> FSavedEnv;
};

// Sets or clears environment variables for one test and puts them back.
class TEnvGuard {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        FSaved.push_back({name, old ? old : "", old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~TEnvGuard() {
        for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) {
            if (it->had)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }

private:
    struct Saved {
        std::string name, value;
        bool had;
    };
    std::vector<Saved> FSaved;
};

std::string ReadWholeFile(const std::string& path);
// The names in a folder, sorted (none for a missing folder).
std::vector<std::string> FolderEntries(const std::string& folder);

// A file-size limit (ulimit -f) of the test process while the object lives,
// standing in for a full disk: a write past it fails with EFBIG, "File too
// large" (SIGXFSZ is ignored meanwhile, as every program's start does).
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(unsigned long bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
    bool Set() const { return FSet; }

private:
    unsigned long FOldCurrent = 0;
    void (*FOldHandler)(int) = nullptr;
    bool FSet = false;
};
void WriteWholeFile(const std::string& path, const std::string& bytes);
class TAppMessageListener;
// Waits up to timeoutMs for a message and takes it: true when it is the
// playlist reload (message 1123, wParam 99, lParam 99).
bool ReceiveReloadMessage(TAppMessageListener& listener, int timeoutMs = 2000);
// True when something waits on the descriptor within timeoutMs.
bool WaitReadable(int fd, int timeoutMs);
// A client connection to the local stream socket at path, left open for the
// caller to use and close; -1 when it cannot connect.
int ConnectToSocket(const std::string& path);

// Runs work on a thread while nobody writes to the named pipe (FIFO) at
// fifo: true when it ended by itself within timeoutMs. When it did not (it
// waits on the pipe), the pipe is opened for writing and closed, which ends
// any open or read waiting on it, so a failing test ends too.
bool EndsWithoutAWriter(const std::string& fifo, const std::function<void()>& work, int timeoutMs = 5000);

// Runs work in a child process (fork) and waits for it: the child's exit
// code (work's result; -1 when it did not exit) and its peak memory in MB.
struct TChildRun {
    int ExitCode = -1;
    long PeakMb = 0;
};
TChildRun RunInChild(const std::function<int()>& work);

// Runs work in a child process that sees folder read-only (a mount
// namespace of its own, with folder bound read-only over itself); what work
// returns comes back in said. False where the system allows no such mount
// (no privileges, no namespaces): the caller skips.
bool RunWithReadOnlyFolder(const std::string& folder, const std::function<std::string()>& work, std::string& said);

// The numbers of all 169 transition effects as a stored list: "1,2,...,169".
std::string AllEffectNumbers();

// The source tree (for sample files) and the build tree (for built programs).
std::string SourceDir();
std::string BinaryDir();
