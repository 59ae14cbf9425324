/*
 * Cuts INI text into lines, tells what a line means, and checks names before they are written.
 * SplitLines keeps the line ends beside the lines, so joining Lines and Ends pairwise gives back
 * the text byte for byte. CheckWritable builds the lines a writer would produce and runs them
 * through ClassifyLine, so reading and writing follow one set of rules. No state is kept between
 * calls.
 */
#include "IniText.h"

#include "Errors.h"

namespace initext {

namespace {
// Without the cast, bytes from 0x80 up, as in UTF-8 text, would be negative where char is signed
// and would be trimmed as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }
}  // namespace

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string FoldCase(const std::string& s) {
    std::string folded = s;
    for (char& c : folded) c = Lower(c);
    return folded;
}

TLineInfo ClassifyLine(const std::string& rawLine) {
    TLineInfo info;
    const std::string s = Trim(rawLine);
    if (s.empty() || s[0] == ';') return info;
    // Tested before the search for "=", so "[a=b]" is a section named "a=b". Blanks inside the
    // brackets stay part of the name.
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']') {
        info.Type = TLineInfo::Section;
        info.Name = s.substr(1, s.size() - 2);
        return info;
    }
    // The first "=" divides the line: "a = b=c" gives the key "a" and the value "b=c".
    const size_t eq = s.find('=');
    if (eq == std::string::npos) {
        info.Type = TLineInfo::Other;
        info.Name = s;
        return info;
    }
    info.Type = TLineInfo::Key;
    info.Name = Trim(s.substr(0, eq));
    info.Value = Trim(s.substr(eq + 1));
    return info;
}

TRawLines SplitLines(const std::string& text) {
    TRawLines r;
    size_t start = 0;
    while (start < text.size()) {
        const size_t br = text.find_first_of("\r\n", start);
        if (br == std::string::npos) {
            r.Lines.push_back(text.substr(start));
            // The empty end keeps Ends as long as Lines.
            r.Ends.emplace_back();
            break;
        }
        r.Lines.push_back(text.substr(start, br - start));
        // CR LF is taken as one end, or it would add an empty line. "a\r\n\rb" gives "a", "" and
        // "b" with the ends CR LF, CR and "".
        const size_t endLen = (text[br] == '\r' && br + 1 < text.size() && text[br + 1] == '\n') ? 2 : 1;
        r.Ends.push_back(text.substr(br, endLen));
        start = br + endLen;
    }
    return r;
}

void CheckWritable(const std::string& section, const std::string& key, const std::string& value) {
    // Must come first: ClassifyLine takes its input as a single line and would accept the value
    // "1\nb=2" without noticing the second key.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        throw EOrvaneError("A settings name or value cannot contain a line break: \"" + key + "\".");
    // The lines as they will be written must read back as the same names.
    const TLineInfo header = ClassifyLine("[" + section + "]");
    if (header.Type != TLineInfo::Section || header.Name != section)
        throw EOrvaneError("\"" + section + "\" cannot be the name of a settings section.");
    const TLineInfo line = ClassifyLine(key + "=" + value);
    if (line.Type != TLineInfo::Key || line.Name != key)
        throw EOrvaneError("\"" + key +
                           "\" cannot be the name of a setting: a name cannot hold \"=\", begin with \";\", "
                           "begin or end with a blank, or look like a section with its value.");
}

}  // namespace initext
