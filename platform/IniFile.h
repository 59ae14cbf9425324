// INI files in the system's text format: 8-bit lines ended by CR LF,
// "[section]" lines, "key=value" lines; section names and keys match without
// regard to case; integers may be decimal or hexadecimal with "$" or "0x";
// Booleans are integers ("1" and "0" when written).
//
// TMemIniFile reads a whole file into memory, is edited there and written
// back whole on UpdateFile. TIniFile behaves like the Windows profile
// functions: every read reads the file, every write goes to disk at once.
// Both write through a temporary file renamed over the old one.
//
// A name or value holding a line break cannot be one line of the file, and a
// name the reader would take another way (a key holding "=", beginning with
// ";" or a blank ...) could never be read back: every write refuses them
// with EOrvaneError.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TMemIniFile {
public:
    TMemIniFile();  // empty store bound to no file
    explicit TMemIniFile(const std::string& fileName);  // reads the file; a missing file gives an empty store
    ~TMemIniFile();
    TMemIniFile(const TMemIniFile&);
    TMemIniFile& operator=(const TMemIniFile&);

    const std::string& FileName() const;

    // Replaces the whole content by the text (the reading rules apply).
    void SetText(const std::string& text);
    // The whole content as written to a file: every section in order, its
    // name in brackets, its lines, one empty line; CR LF line ends.
    std::string GetText() const;
    void Clear();

    // Writes the whole store to FileName (EInOutError when it cannot).
    void UpdateFile() const;

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) const;
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;

    // A key that exists keeps its place and takes the spelling given here; a
    // new key goes to the end of its section; a new section to the end.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    void DeleteKey(const std::string& section, const std::string& key);
    void EraseSection(const std::string& section);

    std::vector<std::string> ReadSections() const;
    // The keys of a section, in file order.
    std::vector<std::string> ReadSection(const std::string& section) const;
    // "key=value" lines of a section, in file order.
    std::vector<std::string> ReadSectionValues(const std::string& section) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

class TIniFile {
public:
    explicit TIniFile(std::string fileName);
    const std::string& FileName() const { return FFileName; }

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) const;
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    // Section names in file order.
    std::vector<std::string> ReadSections() const;
    // The keys of a section, in file order.
    std::vector<std::string> ReadSection(const std::string& section) const;

    // Each write reads the file, changes the one key and writes the file back
    // (EInOutError when it cannot be written). Every other line of the file,
    // comments and blank lines included, stays as it was. A changed key keeps
    // its place; a new key follows the last key of its section; a new
    // section goes to the end, after an empty line.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    void DeleteKey(const std::string& section, const std::string& key);
    void EraseSection(const std::string& section);

private:
    std::string FFileName;
};

// Integer parsing of the INI rules: decimal, "$hex" or "0xhex", optional
// sign, surrounding blanks ignored. False when the text is not a number.
bool TryParseIniInteger(const std::string& text, int32_t& value);
