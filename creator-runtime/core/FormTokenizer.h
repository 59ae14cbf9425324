// The tokens of the textual form format, with the line each starts on.
// Line breaks are blanks between tokens (CR LF, LF and a lone CR each end a
// line). Errors raise EFormReadError (FormReader.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TFormToken {
    enum TKind {
        End,         // no more text
        Identifier,  // letters, digits, "_" and ".", not beginning with a digit or "."
        String,      // quoted runs and #nnn codes, decoded
        Integer,
        Float,
        Char,  // any other single character: = : [ ] ( ) < > { } , +
    };
    TKind Kind = End;
    std::string Text;  // Identifier and String: the text; Char: the character
    int64_t Int = 0;
    double Real = 0;
    int Line = 1;

    bool IsChar(char c) const { return Kind == Char && Text.size() == 1 && Text[0] == c; }
    // An identifier equal to word without regard to letter case.
    bool IsWord(const char* word) const;
};

class TFormTokenizer {
public:
    explicit TFormTokenizer(std::string_view text) : FText(text) {}

    // Reads the next token (End at the end of the text).
    const TFormToken& Next();
    const TFormToken& Current() const { return FToken; }

    // After a "{" token: reads hexadecimal digit pairs up to the closing
    // "}", blanks and line breaks between them ignored, into bytes; more than
    // maxBytes bytes is an error. The token after it is not read yet.
    void ReadBinary(std::vector<uint8_t>& bytes, size_t maxBytes);

    [[noreturn]] void Fail(const std::string& message) const;

private:
    bool AtEnd() const { return FPos >= FText.size(); }
    char Peek(size_t ahead = 0) const { return FPos + ahead < FText.size() ? FText[FPos + ahead] : '\0'; }
    void SkipBlanks();
    void ReadIdentifier();
    void ReadNumber();
    void ReadString();
    // A "#" code: the character's bytes appended to out.
    void ReadCharCode(std::string& out);

    std::string_view FText;
    size_t FPos = 0;
    int FLine = 1;
    TFormToken FToken;
};
