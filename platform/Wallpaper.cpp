/*
 * Sets the desktop picture by running the desktop's own command-line tools. The desktop names from
 * the environment select a list of commands, which are then run one after another, each waited for
 * up to a time limit. An empty list means the desktop is not supported, which is reported apart
 * from a command that failed.
 */
#include "Wallpaper.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// A string in the text form of a settings value: single quotes, with
// backslashes and quotes escaped.
std::string SettingsString(const std::string& s) {
    // The quotes are part of the value itself, as no shell is involved: it's becomes 'it\'s'.
    std::string out = "'";
    for (char c : s) {
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    return out + "'";
}

// Compares whole colon-separated parts without regard to ASCII case: "ubuntu:GNOME" holds "gnome"
// but not "ubu".
bool HasName(const std::string& names, const std::string& name) {
    size_t start = 0;
    while (start <= names.size()) {
        const size_t end = names.find(':', start);
        const std::string part = names.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.size() == name.size()) {
            bool same = true;
            for (size_t i = 0; i < part.size() && same; ++i)
                same = std::tolower(static_cast<unsigned char>(part[i])) == std::tolower(static_cast<unsigned char>(name[i]));
            if (same) return true;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// Runs argv[0] found on the PATH with the arguments; true when it exits
// with 0 within the time limit.
bool RunCommand(const std::vector<std::string>& args, std::chrono::milliseconds limit) {
    if (args.empty()) return false;
    std::vector<char*> argv;
    // The pointers lead into args, which must stay unchanged until the spawn; the null pointer
    // after them ends the list.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // A program ended by a signal has no exit status of its own and counts as failed.
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // An interrupted wait is simply tried again after the pause; any other error ends the
        // waiting.
        if (done < 0 && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;  // left to finish on its own
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

std::string FileUri(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            // Works byte by byte, high half first: a space (0x20) becomes %20, and a two-byte
            // UTF-8 character becomes two escapes.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The first match wins, so the order counts when several names are listed: "X-Cinnamon:GNOME" gets
// Cinnamon's commands. The form of the path differs too: a quoted URI for Cinnamon and the GNOME
// group, a quoted plain path for MATE, and the bare path for KDE, whose tool takes it as an
// ordinary argument.
std::vector<std::vector<std::string>> WallpaperCommands(const std::string& desktopNames, const std::string& path) {
    const std::string uri = SettingsString(FileUri(path));
    const std::string scaled = "'scaled'";  // whole picture, never tiled
    if (HasName(desktopNames, "X-Cinnamon") || HasName(desktopNames, "Cinnamon"))
        return {{"gsettings", "set", "org.cinnamon.desktop.background", "picture-options", scaled},
                {"gsettings", "set", "org.cinnamon.desktop.background", "picture-uri", uri}};
    if (HasName(desktopNames, "MATE"))
        return {{"gsettings", "set", "org.mate.background", "picture-options", scaled},
                {"gsettings", "set", "org.mate.background", "picture-filename", SettingsString(path)}};
    if (HasName(desktopNames, "KDE")) return {{"plasma-apply-wallpaperimage", path}};
    if (HasName(desktopNames, "GNOME") || HasName(desktopNames, "Unity") || HasName(desktopNames, "Budgie") ||
        HasName(desktopNames, "Pantheon"))
        return {{"gsettings", "set", "org.gnome.desktop.background", "picture-options", scaled},
                {"gsettings", "set", "org.gnome.desktop.background", "picture-uri", uri},
                // Newer versions keep a second picture for the dark style.
                {"gsettings", "set", "org.gnome.desktop.background", "picture-uri-dark", uri}};
    return {};
}

TWallpaperResult SetDesktopWallpaper(const std::string& path) {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    // An unset variable counts as an empty list of names, which matches no desktop.
    const auto commands = WallpaperCommands(desktop ? desktop : "", path);
    if (commands.empty()) return TWallpaperResult::Unsupported;
    bool all = true;
    // RunCommand stands left of the && so that later commands still run after one fails. Each may
    // block the caller for about five seconds, so three commands can take about fifteen.
    for (const auto& command : commands) all = RunCommand(command, std::chrono::seconds(5)) && all;
    return all ? TWallpaperResult::Set : TWallpaperResult::Failed;
}
