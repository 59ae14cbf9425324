#include "IniFile.h"

#include "Errors.h"
#include "FileUtil.h"
#include "IniText.h"

#include <cerrno>
#include <cstdint>
#include <unordered_map>

using initext::SameText;
using initext::TLineInfo;

namespace {

const char* const kLineEnd = "\r\n";

std::string BoolText(bool value) { return value ? "1" : "0"; }

// Writes the whole text of an INI file. A write the system refuses (the file
// or its folder read-only) raises the INI write error, "Unable to write to"
// and the path; other failures keep the system's reason (a full disk, the
// file-size limit).
void WriteIniText(const std::string& path, const std::string& text) {
    try {
        WriteFileAtomic(path, text);
    } catch (const EInOutError& e) {
        const int code = e.ErrorCode();
        if (code == EACCES || code == EPERM || code == EROFS) throw EInOutError("Unable to write to " + path, code);
        throw;
    }
}

}  // namespace

bool TryParseIniInteger(const std::string& text, int32_t& value) {
    const std::string s = initext::Trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    bool hex = false;
    if (i < s.size() && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i >= s.size()) return false;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        v = v * (hex ? 16 : 10) + uint64_t(digit);
        if (v > 0xFFFFFFFFull) return false;
    }
    if (hex) {
        // Hexadecimal numbers take all 32 bits: "$FFFFFFFF" is -1.
        const uint32_t bits = uint32_t(v);
        value = int32_t(negative ? 0u - bits : bits);
        return true;
    }
    if (negative ? v > 0x80000000ull : v > 0x7FFFFFFFull) return false;
    value = negative ? int32_t(-int64_t(v)) : int32_t(v);
    return true;
}

// ---------------------------------------------------------------------------
// TMemIniFile: sections in order, each with its lines in order.

namespace {

struct TMemLine {
    std::string Key;    // the key, or the whole text of a line that holds no "="
    std::string Value;
    bool IsKey = true;
    bool Erased = false;                  // deleted: skipped until the lines are compacted
    size_t NextSame = std::string::npos;  // the next line of the same key (a file may repeat a key)
};

// The lines of a section in order, with an index from the folded key to its
// lines, so that finding, writing and deleting a key take constant time and
// a section of many keys is written or emptied key by key in linear time.
// A deleted line is only marked; the lines are compacted once half of them
// are marked.
class TMemSection {
public:
    explicit TMemSection(std::string name) : Name(std::move(name)) {}

    std::string Name;

    // Every line, erased ones marked as such.
    const std::vector<TMemLine>& Lines() const { return FLines; }

    void Append(TMemLine line) {
        const size_t at = FLines.size();
        if (line.IsKey) {
            const auto [it, added] = FKeys.try_emplace(initext::FoldCase(line.Key), TPlace{at, at});
            if (!added) {
                FLines[it->second.Last].NextSame = at;
                it->second.Last = at;
            }
        }
        FLines.push_back(std::move(line));
    }

    // The first line of the key, or null.
    TMemLine* Find(const std::string& key) {
        const auto it = FKeys.find(initext::FoldCase(key));
        return it == FKeys.end() ? nullptr : &FLines[it->second.First];
    }
    const TMemLine* Find(const std::string& key) const { return const_cast<TMemSection*>(this)->Find(key); }

    // Deletes the first line of the key.
    void Delete(const std::string& key) {
        const auto it = FKeys.find(initext::FoldCase(key));
        if (it == FKeys.end()) return;
        TMemLine& line = FLines[it->second.First];
        line.Erased = true;
        if (line.NextSame == std::string::npos)
            FKeys.erase(it);
        else
            it->second.First = line.NextSame;
        if (++FErased > 16 && FErased * 2 > FLines.size()) Compact();
    }

private:
    struct TPlace {
        size_t First;
        size_t Last;
    };

    void Compact() {
        std::vector<TMemLine> lines;
        lines.swap(FLines);
        FKeys.clear();
        FErased = 0;
        for (TMemLine& line : lines)
            if (!line.Erased) {
                line.NextSame = std::string::npos;
                Append(std::move(line));
            }
    }

    std::vector<TMemLine> FLines;
    std::unordered_map<std::string, TPlace> FKeys;
    size_t FErased = 0;
};

}  // namespace

// The sections in file order, with an index from the folded name to the
// place, so that a file of many sections loads in linear time.
struct TMemIniFile::Impl {
    std::string FileName;
    std::vector<TMemSection> Sections;
    std::unordered_map<std::string, size_t> Index;

    TMemSection* Find(const std::string& name) {
        const auto it = Index.find(initext::FoldCase(name));
        return it == Index.end() ? nullptr : &Sections[it->second];
    }
    const TMemSection* Find(const std::string& name) const { return const_cast<Impl*>(this)->Find(name); }
    TMemSection& FindOrAdd(const std::string& name) {
        const auto [it, added] = Index.try_emplace(initext::FoldCase(name), Sections.size());
        if (added) Sections.emplace_back(name);
        return Sections[it->second];
    }
    void Erase(const std::string& name) {
        const auto it = Index.find(initext::FoldCase(name));
        if (it == Index.end()) return;
        Sections.erase(Sections.begin() + ptrdiff_t(it->second));
        Index.clear();
        for (size_t i = 0; i < Sections.size(); ++i) Index.emplace(initext::FoldCase(Sections[i].Name), i);
    }
    void Clear() {
        Sections.clear();
        Index.clear();
    }
};

TMemIniFile::TMemIniFile() : d(std::make_unique<Impl>()) {}

TMemIniFile::TMemIniFile(const std::string& fileName) : d(std::make_unique<Impl>()) {
    d->FileName = fileName;
    if (FileExists(fileName)) SetText(ReadFileToString(fileName));
}

TMemIniFile::~TMemIniFile() = default;
TMemIniFile::TMemIniFile(const TMemIniFile& o) : d(std::make_unique<Impl>(*o.d)) {}
TMemIniFile& TMemIniFile::operator=(const TMemIniFile& o) {
    *d = *o.d;
    return *this;
}

const std::string& TMemIniFile::FileName() const { return d->FileName; }

void TMemIniFile::SetText(const std::string& text) {
    Clear();
    const initext::TRawLines raw = initext::SplitLines(text);
    TMemSection* current = nullptr;  // lines before the first section are ignored
    for (const std::string& line : raw.Lines) {
        const TLineInfo info = initext::ClassifyLine(line);
        switch (info.Type) {
        case TLineInfo::Ignored:
            break;
        case TLineInfo::Section:
            // A section named twice is one section: its lines join the first.
            current = &d->FindOrAdd(info.Name);
            break;
        case TLineInfo::Key:
            if (current) current->Append(TMemLine{info.Name, info.Value, true});
            break;
        case TLineInfo::Other:
            if (current) current->Append(TMemLine{info.Name, {}, false});
            break;
        }
    }
}

std::string TMemIniFile::GetText() const {
    std::string text;
    for (const auto& s : d->Sections) {
        text += "[" + s.Name + "]" + kLineEnd;
        for (const auto& l : s.Lines())
            if (!l.Erased) text += (l.IsKey ? l.Key + "=" + l.Value : l.Key) + kLineEnd;
        text += kLineEnd;
    }
    return text;
}

void TMemIniFile::Clear() { d->Clear(); }

void TMemIniFile::UpdateFile() const {
    if (d->FileName.empty()) throw EInOutError("The settings have no file to be written to.");
    WriteIniText(d->FileName, GetText());
}

bool TMemIniFile::SectionExists(const std::string& section) const { return d->Find(section) != nullptr; }

bool TMemIniFile::ValueExists(const std::string& section, const std::string& key) const {
    const TMemSection* s = d->Find(section);
    return s && s->Find(key);
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
    const TMemSection* s = d->Find(section);
    const TMemLine* l = s ? s->Find(key) : nullptr;
    return l ? l->Value : def;
}

int32_t TMemIniFile::ReadInteger(const std::string& section, const std::string& key, int32_t def) const {
    int32_t v;
    return TryParseIniInteger(ReadString(section, key, ""), v) ? v : def;
}

bool TMemIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TMemIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    initext::CheckWritable(section, key, value);
    TMemSection& s = d->FindOrAdd(section);
    if (TMemLine* l = s.Find(key)) {
        l->Key = key;
        l->Value = value;
    } else {
        s.Append(TMemLine{key, value, true});
    }
}

void TMemIniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void TMemIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, BoolText(value));
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& key) {
    if (TMemSection* s = d->Find(section)) s->Delete(key);
}

void TMemIniFile::EraseSection(const std::string& section) { d->Erase(section); }

std::vector<std::string> TMemIniFile::ReadSections() const {
    std::vector<std::string> names;
    for (const auto& s : d->Sections) names.push_back(s.Name);
    return names;
}

std::vector<std::string> TMemIniFile::ReadSection(const std::string& section) const {
    std::vector<std::string> keys;
    if (const TMemSection* s = d->Find(section))
        for (const auto& l : s->Lines())
            if (l.IsKey && !l.Erased) keys.push_back(l.Key);
    return keys;
}

std::vector<std::string> TMemIniFile::ReadSectionValues(const std::string& section) const {
    std::vector<std::string> lines;
    if (const TMemSection* s = d->Find(section))
        for (const auto& l : s->Lines())
            if (l.IsKey && !l.Erased) lines.push_back(l.Key + "=" + l.Value);
    return lines;
}

// ---------------------------------------------------------------------------
// TIniFile: the file is read on every call and kept line by line, so that a
// write changes only the one line it is about.

namespace {

struct TProfileText {
    initext::TRawLines Raw;
    std::vector<TLineInfo> Info;

    // A missing or unreadable file reads as empty, as the profile functions
    // give their defaults then.
    static TProfileText ForReading(const std::string& path) {
        TProfileText t;
        if (FileExists(path)) {
            try {
                t.Parse(ReadFileToString(path));
            } catch (const EInOutError&) {
            }
        }
        return t;
    }
    // For a write the old content must be known: an unreadable file is an error.
    static TProfileText ForWriting(const std::string& path) {
        TProfileText t;
        if (FileExists(path)) t.Parse(ReadFileToString(path));
        return t;
    }

    void Parse(const std::string& text) {
        Raw = initext::SplitLines(text);
        for (const auto& line : Raw.Lines) Info.push_back(initext::ClassifyLine(line));
    }

    std::string Text() const {
        std::string s;
        for (size_t i = 0; i < Raw.Lines.size(); ++i) s += Raw.Lines[i] + Raw.Ends[i];
        return s;
    }

    // The line range [begin, end) of the first section of that name: begin is
    // its header line. begin == npos when there is none.
    std::pair<size_t, size_t> Section(const std::string& name) const {
        size_t begin = std::string::npos;
        for (size_t i = 0; i < Info.size(); ++i) {
            if (Info[i].Type != TLineInfo::Section) continue;
            if (begin != std::string::npos) return {begin, i};
            if (SameText(Info[i].Name, name)) begin = i;
        }
        return {begin, Info.size()};
    }

    size_t FindKey(const std::pair<size_t, size_t>& range, const std::string& key) const {
        if (range.first == std::string::npos) return std::string::npos;
        for (size_t i = range.first + 1; i < range.second; ++i)
            if (Info[i].Type == TLineInfo::Key && SameText(Info[i].Name, key)) return i;
        return std::string::npos;
    }

    // New lines end like the lines before them (CR LF in a new file).
    std::string LineEndBefore(size_t at) const {
        for (size_t i = at; i > 0; --i)
            if (!Raw.Ends[i - 1].empty()) return Raw.Ends[i - 1];
        return kLineEnd;
    }

    void Insert(size_t at, const std::string& line) {
        const std::string end = LineEndBefore(at);
        // The line before gets an end of its own when it was the file's last.
        if (at > 0 && Raw.Ends[at - 1].empty()) Raw.Ends[at - 1] = end;
        Raw.Lines.insert(Raw.Lines.begin() + ptrdiff_t(at), line);
        Raw.Ends.insert(Raw.Ends.begin() + ptrdiff_t(at), end);
        Info.insert(Info.begin() + ptrdiff_t(at), initext::ClassifyLine(line));
    }

    void Erase(size_t begin, size_t end) {
        Raw.Lines.erase(Raw.Lines.begin() + ptrdiff_t(begin), Raw.Lines.begin() + ptrdiff_t(end));
        Raw.Ends.erase(Raw.Ends.begin() + ptrdiff_t(begin), Raw.Ends.begin() + ptrdiff_t(end));
        Info.erase(Info.begin() + ptrdiff_t(begin), Info.begin() + ptrdiff_t(end));
    }
};

}  // namespace

TIniFile::TIniFile(std::string fileName) : FFileName(std::move(fileName)) {}

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
    const TProfileText t = TProfileText::ForReading(FFileName);
    const size_t i = t.FindKey(t.Section(section), key);
    return i == std::string::npos ? def : t.Info[i].Value;
}

int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key, int32_t def) const {
    int32_t v;
    return TryParseIniInteger(ReadString(section, key, ""), v) ? v : def;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const std::string& section) const {
    const TProfileText t = TProfileText::ForReading(FFileName);
    return t.Section(section).first != std::string::npos;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    const TProfileText t = TProfileText::ForReading(FFileName);
    return t.FindKey(t.Section(section), key) != std::string::npos;
}

std::vector<std::string> TIniFile::ReadSections() const {
    const TProfileText t = TProfileText::ForReading(FFileName);
    std::vector<std::string> names;
    for (const auto& info : t.Info)
        if (info.Type == TLineInfo::Section) names.push_back(info.Name);
    return names;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
    const TProfileText t = TProfileText::ForReading(FFileName);
    const auto range = t.Section(section);
    std::vector<std::string> keys;
    if (range.first == std::string::npos) return keys;
    for (size_t i = range.first + 1; i < range.second; ++i)
        if (t.Info[i].Type == TLineInfo::Key) keys.push_back(t.Info[i].Name);
    return keys;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    initext::CheckWritable(section, key, value);
    TProfileText t = TProfileText::ForWriting(FFileName);
    const std::string line = key + "=" + value;
    const auto range = t.Section(section);
    if (range.first == std::string::npos) {
        // A new section at the end, set off by an empty line.
        const size_t n = t.Raw.Lines.size();
        if (n > 0 && !initext::Trim(t.Raw.Lines[n - 1]).empty()) t.Insert(n, "");
        t.Insert(t.Raw.Lines.size(), "[" + section + "]");
        t.Insert(t.Raw.Lines.size(), line);
    } else if (const size_t i = t.FindKey(range, key); i != std::string::npos) {
        t.Raw.Lines[i] = line;
        t.Info[i] = initext::ClassifyLine(line);
    } else {
        size_t after = range.first;
        for (size_t j = range.first + 1; j < range.second; ++j)
            if (t.Info[j].Type == TLineInfo::Key || t.Info[j].Type == TLineInfo::Other) after = j;
        t.Insert(after + 1, line);
    }
    WriteIniText(FFileName, t.Text());
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, BoolText(value));
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
    TProfileText t = TProfileText::ForWriting(FFileName);
    const size_t i = t.FindKey(t.Section(section), key);
    if (i == std::string::npos) return;
    t.Erase(i, i + 1);
    WriteIniText(FFileName, t.Text());
}

void TIniFile::EraseSection(const std::string& section) {
    TProfileText t = TProfileText::ForWriting(FFileName);
    const auto range = t.Section(section);
    if (range.first == std::string::npos) return;
    t.Erase(range.first, range.second);
    WriteIniText(FFileName, t.Text());
}
