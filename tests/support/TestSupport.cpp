/*
 * Prepares the surroundings a test runs in and runs pieces of work under limits or in separate
 * processes. A static object sets environment variables as the program loads, and SourceDir and
 * BinaryDir read two of them later. TTempDir and TFileSizeLimit change state of the whole process,
 * which every thread sees, and put it back in their destructors, so nested ones must end in
 * reverse order. The two fork helpers finish their child with _exit, so it never returns into the
 * test that started it.
 */
#include "TestSupport.h"

#include "AudioSystem.h"
#include "ReloadMessage.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Every test runs headless and finds the trees, however it is started
// (ctest, by hand, under a debugger); a value already set is kept. Nothing
// goes into the user's own folders: the configuration, data and cache
// folders (Qt's file dialogs keep their history in the configuration) are
// in a folder of the test program's own, which goes when it ends; a
// program a test starts keeps its starter's.
struct TTestEnvironment {
    fs::path Home;  // made by this program

    // The last argument 0 of setenv keeps a value that is already there. ORVANE_TEST_HOME marks
    // that a home folder exists: a program started by a test inherits it, returns early and leaves
    // Home empty, so only the process that made the folder has its path to remove.
    TTestEnvironment() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ORVANE_SOURCE_DIR", ORVANE_TEST_SOURCE_DIR, 0);
        setenv("ORVANE_BINARY_DIR", ORVANE_TEST_BINARY_DIR, 0);
        if (std::getenv("ORVANE_TEST_HOME")) return;
        // mkdtemp writes the chosen letters over the X's in place, so name must be a writable
        // buffer and holds the real path afterwards.
        std::string name = (fs::temp_directory_path() / "orvane-test-home-XXXXXX").string();
        if (!::mkdtemp(name.data())) return;
        Home = name;
        setenv("ORVANE_TEST_HOME", name.c_str(), 1);
        for (const auto& [variable, folder] : {std::pair<const char*, const char*>{"XDG_CONFIG_HOME", "config"},
                                               {"XDG_DATA_HOME", "data"},
                                               {"XDG_CACHE_HOME", "cache"}})
            setenv(variable, (Home / folder).c_str(), 1);
    }
    ~TTestEnvironment() {
        std::error_code ec;
        if (!Home.empty()) fs::remove_all(Home, ec);
    }
} gTestEnvironment;

// The sound output of the test program, as a program's entry makes one.
TAudioSystem gAudio;

}  // namespace

TTempDir::TTempDir(bool redirectSystemFolders) {
    std::random_device rd;
    // create_directory gives false for a folder that already exists, so a taken number leads to
    // another draw and no existing folder is ever adopted.
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = fs::temp_directory_path() / ("orvane-test-" + std::to_string(rd()));
        if (fs::create_directory(p)) {
            FPath = p;
            break;
        }
    }
    if (FPath.empty()) throw std::runtime_error("cannot make a temporary folder");
    if (redirectSystemFolders) {
        FRedirected = true;
        const std::pair<const char*, std::string> vars[] = {
            {"ORVANE_WINDOWS_DIR", (FPath / "windows").string()},
            {"ORVANE_PROGRAM_FILES", (FPath / "programfiles").string()},
            {"TMPDIR", (FPath / "tmp").string()},
            {"XDG_RUNTIME_DIR", (FPath / "run").string()},
            {"XDG_DATA_HOME", (FPath / "userdata").string()},
        };
        for (const auto& [name, value] : vars) {
            const char* old = std::getenv(name);
            // "\x01" stands for a variable that was not set, which keeps it apart from one set to
            // an empty text. The old value is copied before setenv, which may invalidate the
            // pointer from getenv.
            FSavedEnv.emplace_back(name, old ? std::string(old) : std::string("\x01"));
            fs::create_directories(value);
            fs::permissions(value, fs::perms::owner_all, fs::perm_options::replace);
            setenv(name, value.c_str(), 1);
        }
    }
}

// The variables go back before the folder they point into is removed. The error code keeps a
// failed removal from throwing out of the destructor.
TTempDir::~TTempDir() {
    for (const auto& [name, value] : FSavedEnv) {
        if (value == "\x01")
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
    std::error_code ec;
    fs::remove_all(FPath, ec);
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Only the soft limit is lowered, since a process may raise that again up to its hard limit.
// SIGXFSZ is ignored first because its default action would end the process at the first write
// past the limit.
TFileSizeLimit::TFileSizeLimit(unsigned long bytes) {
    rlimit now{};
    if (getrlimit(RLIMIT_FSIZE, &now) != 0) return;
    FOldCurrent = now.rlim_cur;
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    now.rlim_cur = bytes;
    FSet = setrlimit(RLIMIT_FSIZE, &now) == 0;
}

// The limit is lifted before the old handler returns, so no write can meet the small limit with
// the signal active again.
TFileSizeLimit::~TFileSizeLimit() {
    rlimit now{};
    if (getrlimit(RLIMIT_FSIZE, &now) == 0) {
        now.rlim_cur = FOldCurrent;
        setrlimit(RLIMIT_FSIZE, &now);
    }
    std::signal(SIGXFSZ, FOldHandler);
}

std::string SourceDir() {
    const char* s = std::getenv("ORVANE_SOURCE_DIR");
    return s ? s : ".";
}

std::string BinaryDir() {
    const char* s = std::getenv("ORVANE_BINARY_DIR");
    return s ? s : ".";
}

// A hang-up or an error on the descriptor counts as readable too, as poll reports those unasked. A
// timeout and a failed poll both give false.
bool WaitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) == 1;
}

int ConnectToSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The address starts zeroed and the last byte is left alone, so the path is always
    // zero-terminated.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

bool ReceiveReloadMessage(TAppMessageListener& listener, int timeoutMs) {
    // One deadline covers all rounds: with 2000 ms, a connection heard after 1500 ms without its
    // message leaves about 500 ms for the next wait. The first complete message decides the
    // result, even when it is a different one.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() < 0 || !WaitReadable(listener.Fd(), int(left.count()))) return false;
        uint32_t msg = 0;
        int64_t w = 0, l = 0;
        // A connection may be heard before its message has arrived.
        if (listener.ReadMessage(msg, w, l))
            return msg == kReloadPlaylistMessage && w == kReloadPlaylistParam && l == kReloadPlaylistParam;
    }
}

// An exception from work is swallowed and counts as having ended. The result is fixed before the
// pipe is touched, so a worker that had to be released still gives false.
bool EndsWithoutAWriter(const std::string& fifo, const std::function<void()>& work, int timeoutMs) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread worker([work, done] {
        try {
            work();
        } catch (...) {
        }
        done->set_value();
    });
    const bool ended = finished.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready;
    // Unblocks a reader waiting in open() or read(): a writer comes and goes.
    while (finished.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        // With O_NONBLOCK, opening for writing fails at once when no reader has the pipe open, so
        // this loop cannot hang itself. It repeats because work may open the pipe again after
        // being released.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        finished.wait_for(std::chrono::milliseconds(50));
    }
    worker.join();
    return ended;
}

// An exit status keeps only the low 8 bits, so a result of 256 would read as 0. When fork fails,
// the defaults come back: -1 and 0 MB.
TChildRun RunInChild(const std::function<int()>& work) {
    const pid_t pid = fork();
    if (pid == 0) _exit(work());
    TChildRun run;
    int status = 0;
    rusage use{};
    if (pid < 0 || wait4(pid, &status, 0, &use) != pid) return run;
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Linux gives ru_maxrss in kilobytes: 51200 becomes 50.
    run.PeakMb = use.ru_maxrss / 1024;
    return run;
}

// The mounts are made private first so that nothing done here spreads to the parent's namespace.
// The read-only flag needs a second, remounting call because a plain bind ignores it. Any failed
// step exits with 77, which the parent turns into false.
bool RunWithReadOnlyFolder(const std::string& folder, const std::function<std::string()>& work, std::string& said) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(fds[0]);
        // A mount namespace of the child's own, in which the folder is bound
        // read-only over itself.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            _exit(77);
        const std::string text = work();
        const bool whole = ::write(fds[1], text.data(), text.size()) == ssize_t(text.size());
        _exit(whole ? 0 : 1);
    }
    ::close(fds[1]);
    // The parent has closed its own writing end, so reading stops once the child's end closes. It
    // reads everything before waiting, since a text larger than the pipe's buffer would otherwise
    // block the child forever.
    said.clear();
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) said.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string AllEffectNumbers() {
    std::string s;
    for (int n = 1; n <= 169; ++n) s += (n > 1 ? "," : "") + std::to_string(n);
    return s;
}
