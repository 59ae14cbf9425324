// The entries of the creator's images list: each picture (".jpg", ".bmp",
// ".gif") or water project (".ovp") with its title and its two thumbnails,
// made from the file once when it is added or loaded.
#pragma once

#include "TBitmap32.h"

#include <string>
#include <vector>

inline constexpr int kSmallThumbWidth = 34;  // the list view
inline constexpr int kSmallThumbHeight = 25;
inline constexpr int kLargeThumbWidth = 80;  // the preview picture
inline constexpr int kLargeThumbHeight = 60;

struct TImageEntry {
    std::string Path;
    std::string Title;  // a project's title; empty for a picture
    TBitmap32 Small;    // kSmallThumbWidth x kSmallThumbHeight
    TBitmap32 Large;    // kLargeThumbWidth x kLargeThumbHeight
    bool Readable = true;  // false: the file could not be read, both thumbnails are white
    std::string Error;     // why it could not be read
};

// True for the files the list takes: pictures and water projects, told by
// their extension in any letter case.
bool IsImageListFile(const std::string& path);

// The entries of the files, in order, each read on its own: pictures are
// decoded side by side, projects' headers read one after the other. A file
// that cannot be read gives an entry that is not Readable, with the reason;
// nothing is shown. Files of other kinds are left out. Raises nothing.
std::vector<TImageEntry> MakeImageEntries(const std::vector<std::string>& paths);
