#include "Folders.h"

#include "Errors.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

std::string GetTempDir() {
    std::string base = Env("TMPDIR");
    if (base.empty()) base = "/tmp";
    const uid_t uid = getuid();
    const std::string dir = WithSlash(base) + "orvane-" + std::to_string(uid);
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) RaiseLastOSError("Cannot create the temporary folder", dir);
    // Someone else may have made the name first: use it only when it is a
    // real folder of our own, never a link.
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0) RaiseLastOSError("Cannot use the temporary folder", dir);
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode))
        throw EInOutError("The temporary folder \"" + dir + "\" is not a folder of its own (a link or a file).");
    if (st.st_uid != uid)
        throw EInOutError("The temporary folder \"" + dir + "\" belongs to another user.");
    if ((st.st_mode & 077) != 0 && chmod(dir.c_str(), 0700) != 0)
        RaiseLastOSError("Cannot make the temporary folder private", dir);
    return dir + "/";
}

std::string GetRuntimeDir() {
    const std::string v = Env("XDG_RUNTIME_DIR");
    if (!v.empty() && v[0] == '/') return WithSlash(v);
    return GetTempDir();
}
