// Cuts RTF bytes into tokens: group braces, control words with their
// optional numeric parameter, control symbols, "\'hh" bytes and plain text
// bytes. Line ends between tokens carry no meaning and are skipped, but
// counted, so that messages can name the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TRtfToken {
    enum Kind { End, GroupOpen, GroupClose, ControlWord, ControlSymbol, HexByte, Text };
    Kind Type = End;
    std::string Word;       // ControlWord: its letters (at most kMaxWordLength)
    bool HasParam = false;  // ControlWord: a number followed the letters
    int32_t Param = 0;      // ControlWord: that number, limited to the 32-bit range
    uint8_t Byte = 0;       // ControlSymbol: the symbol; HexByte and Text: the byte
};

class TRtfTokenizer {
public:
    static constexpr size_t kMaxWordLength = 32;

    explicit TRtfTokenizer(const std::string& bytes) : FBytes(bytes) {}

    TRtfToken Next();
    // Passes over n bytes of binary data (after "\binN"); fewer when the text ends.
    void SkipBytes(int64_t n);
    // The line of the last token read, counted from 1.
    int Line() const { return FLine; }

private:
    bool AtEnd() const { return FPos >= FBytes.size(); }
    uint8_t Peek() const { return uint8_t(FBytes[FPos]); }
    // Reads what follows a backslash into token; false for a broken "\'"
    // escape, which is dropped.
    bool ReadControl(TRtfToken& token);

    const std::string& FBytes;
    size_t FPos = 0;
    int FLine = 1;
};
