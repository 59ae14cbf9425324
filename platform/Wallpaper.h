// The desktop wallpaper. Linux desktops keep their wallpaper in their own
// settings; where the running desktop is one whose command is known, that
// command is run (as an argument list, never through a shell). Elsewhere
// the wallpaper is left alone.
#pragma once

#include <string>
#include <vector>

// The commands that make the picture file at path (absolute) the wallpaper,
// shown whole and not tiled, on the desktop that desktopNames names (the
// value of XDG_CURRENT_DESKTOP, names separated by ":"); none for a desktop
// without a known command.
std::vector<std::vector<std::string>> WallpaperCommands(const std::string& desktopNames, const std::string& path);

// What became of a request to change the desktop's wallpaper.
enum class TWallpaperResult {
    Set,          // the desktop's commands all succeeded
    Unsupported,  // a desktop without a known command: left alone
    Failed,       // a command failed or did not end in time
};

// Runs the commands for the current desktop, each waited for a few seconds
// at most. A failure is no error to the caller: the result says what
// happened, so that the user can be told.
TWallpaperResult SetDesktopWallpaper(const std::string& path);

// The file URI of an absolute path, with every byte outside the unreserved
// set and "/" percent-encoded.
std::string FileUri(const std::string& path);
