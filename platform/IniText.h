// The line rules shared by the two INI classes: how one line of an INI text
// is read, how names compare, and what a name or value may hold so that the
// written text reads back the same.
#pragma once

#include <string>
#include <vector>

namespace initext {

// Removes spaces and control characters at both ends.
std::string Trim(const std::string& s);
// Equal without regard to ASCII letter case.
bool SameText(const std::string& a, const std::string& b);
// The text with ASCII capitals made small: names that are SameText fold to
// the same string (a key for an index of names).
std::string FoldCase(const std::string& s);

// One line of INI text, as read.
struct TLineInfo {
    enum Kind { Ignored, Section, Key, Other };  // Ignored: blank or ";" comment
    Kind Type = Ignored;
    std::string Name;   // section name (Section) or key (Key); the trimmed line (Other)
    std::string Value;  // everything after the first "=", trimmed (Key)
};
TLineInfo ClassifyLine(const std::string& rawLine);

// A text cut into lines at CR LF, LF or CR. Each entry is the line without
// its end; Ends holds the line end as found ("" for a last line without one).
struct TRawLines {
    std::vector<std::string> Lines;
    std::vector<std::string> Ends;
};
TRawLines SplitLines(const std::string& text);

// Raises EOrvaneError when the section, key or value holds a line break (it
// would split its line and could make new sections or keys of its own), and
// when the section or key would not read back as written: a key holding "=",
// beginning with ";", beginning or ending with a blank, or a key and value
// that would make a section line ("[a" = "b]").
void CheckWritable(const std::string& section, const std::string& key, const std::string& value);

}  // namespace initext
