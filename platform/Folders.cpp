#include "Folders.h"

#include "Errors.h"
#include "TempFiles.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace {

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// The variable's value when it is set and not empty.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// An XDG base folder: the variable when it holds an absolute path, else
// the home folder + fallback.
std::string XdgDir(const char* variable, const char* fallback) {
    const std::string v = Env(variable);
    if (!v.empty() && v[0] == '/') return v;
    std::string home = Env("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home.empty()) home = "/";
    return WithSlash(home) + fallback;
}

}  // namespace

std::string GetWindowsDir() {
    const std::string v = Env("ORVANE_WINDOWS_DIR");
    if (!v.empty()) return WithSlash(v);
    return WithSlash(WithSlash(XdgDir("XDG_CONFIG_HOME", ".config")) + "orvane");
}

std::string GetProgramFilesDir() {
    const std::string v = Env("ORVANE_PROGRAM_FILES");
    if (!v.empty()) return WithSlash(v);
    return WithSlash(XdgDir("XDG_DATA_HOME", ".local/share"));
}

std::string GetUserDataDir() { return WithSlash(XdgDir("XDG_DATA_HOME", ".local/share")); }

std::string GetCommonDir() { return GetProgramFilesDir() + "Velmora/Common/"; }
std::string GetPlayerDir() { return GetProgramFilesDir() + "Velmora/Orvane/"; }
std::string GetStudioDir() { return GetProgramFilesDir() + "Velmora/GaldrinStudio/"; }
std::string GetCreatorDir() { return GetProgramFilesDir() + "Velmora/OVCreatorPro/"; }

namespace {

// The folder the private temporary folder lies in: $TMPDIR when it is set,
// else $XDG_RUNTIME_DIR when it holds an absolute path, else /tmp.
std::string TempBase() {
    std::string base = Env("TMPDIR");
    if (base.empty()) {
        base = Env("XDG_RUNTIME_DIR");
        if (base.empty() || base[0] != '/') base = "/tmp";
    }
    return WithSlash(base);
}

// The usual private folder base/orvane-<uid>, made when missing; refused
// (EInOutError) when it is a link, no folder, another user's, or cannot be
// made private.
std::string UsualTempDir(const std::string& base, uid_t uid) {
    const std::string dir = base + "orvane-" + std::to_string(uid);
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) RaiseLastOSError("Cannot create the temporary folder", dir);
    // Someone else may have made the name first: use it only when it is a
    // real folder of our own, never a link.
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0) RaiseLastOSError("Cannot use the temporary folder", dir);
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode))
        throw EInOutError("The temporary folder \"" + dir + "\" is not a folder of its own (a link or a file).");
    if (st.st_uid != uid) throw EInOutError("The temporary folder \"" + dir + "\" belongs to another user.");
    if ((st.st_mode & 077) != 0 && chmod(dir.c_str(), 0700) != 0)
        RaiseLastOSError("Cannot make the temporary folder private", dir);
    return dir + "/";
}

// Folders made in place of a refused one, by base: one per process, which
// goes at the process's end when it is empty.
std::mutex gFallbackMutex;
std::map<std::string, std::string> gFallbacks;

void RemoveFallbacksAtExit() {
    std::lock_guard<std::mutex> lock(gFallbackMutex);
    for (const auto& [base, dir] : gFallbacks) rmdir(dir.c_str());
}

// A private folder of a name no one can guess beside the refused one.
std::string FallbackTempDir(const std::string& base, uid_t uid, const EInOutError& refusal) {
    std::lock_guard<std::mutex> lock(gFallbackMutex);
    const auto known = gFallbacks.find(base);
    struct stat st {};
    if (known != gFallbacks.end() && lstat(known->second.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid)
        return known->second + "/";
    std::string pattern = base + "orvane-" + std::to_string(uid) + "-XXXXXX";
    if (!mkdtemp(pattern.data())) throw refusal;
    static const bool registered = std::atexit(RemoveFallbacksAtExit) == 0;
    (void)registered;
    gFallbacks[base] = pattern;
    std::fprintf(stderr, "%s The program uses the temporary folder \"%s\" instead.\n", refusal.what(),
                 pattern.c_str());
    return pattern + "/";
}

// Everything in the private temporary folder is a program's own: what
// programs that no longer run left there goes.
TLeftoverRule PrivateLeftovers() { return {nullptr, true}; }

}  // namespace

std::string GetTempDir() {
    const std::string base = TempBase();
    const uid_t uid = getuid();
    std::string dir;
    try {
        dir = UsualTempDir(base, uid);
    } catch (const EInOutError& refusal) {
        dir = FallbackTempDir(base, uid, refusal);
    }
    RemoveLeftoversOnce(dir, PrivateLeftovers());
    return dir;
}

void RemoveTempLeftovers() {
    const uid_t uid = getuid();
    const std::string dir = TempBase() + "orvane-" + std::to_string(uid);
    struct stat st {};
    if (lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid)
        RemoveLeftoversOnce(dir + "/", PrivateLeftovers());
}

std::string GetRuntimeDir() {
    const std::string v = Env("XDG_RUNTIME_DIR");
    if (!v.empty() && v[0] == '/') return WithSlash(v);
    return GetTempDir();
}
