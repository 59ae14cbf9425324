/*
 * Turns a form text into tokens, one for each call of Next. Next skips blanks, chooses a reader by
 * the first character, with a look further ahead after a sign, and that reader fills FToken and
 * moves FPos behind what it took. Peek gives '\0' past the end, which belongs to no token, so the
 * readers look ahead without checking the length. Only SkipBlanks counts lines, so no token may
 * run over a line break. For binary data the caller must call ReadBinary right after the "{"
 * token, before another Next.
 */
#include "FormTokenizer.h"

#include "FormReader.h"
#include "IniText.h"
#include "TextCodec.h"

#include <charconv>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '.'; }
// Gives -1 for anything but a hexadecimal digit, '\0' included, which also ends the digit loops at
// the end of the text.
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool TFormToken::IsWord(const char* word) const { return Kind == Identifier && initext::SameText(Text, word); }

void TFormTokenizer::Fail(const std::string& message) const { throw EFormReadError(FToken.Line, message); }

void TFormTokenizer::SkipBlanks() {
    // The cast keeps bytes from 0x80 up from counting as negative, and so as blanks, where char is
    // signed.
    while (!AtEnd() && static_cast<unsigned char>(Peek()) <= ' ') {
        const char c = FText[FPos++];
        // FPos is already past c here, so the CR of a CR LF sees the LF and leaves the counting to
        // it.
        if (c == '\n' || (c == '\r' && Peek() != '\n')) ++FLine;
    }
}

const TFormToken& TFormTokenizer::Next() {
    SkipBlanks();
    // A fresh token drops the old values, which matters because ReadString appends to Text. Line
    // is set before anything can fail, since Fail reports it.
    FToken = TFormToken();
    FToken.Line = FLine;
    if (AtEnd()) return FToken;
    const char c = Peek();
    if (IsLetter(c)) {
        ReadIdentifier();
    } else if (IsDigit(c) || c == '$' || ((c == '-' || c == '+') && (IsDigit(Peek(1)) || Peek(1) == '$'))) {
        // A sign belongs to a number only with a digit or "$" right behind it; the "+" that joins
        // strings becomes a Char token.
        ReadNumber();
    } else if (c == '\'' || c == '#') {
        ReadString();
    } else if (c == '=' || c == ':' || c == '[' || c == ']' || c == '(' || c == ')' || c == '<' || c == '>' ||
               c == '{' || c == '}' || c == ',' || c == '+') {
        FToken.Kind = TFormToken::Char;
        FToken.Text = std::string(1, c);
        ++FPos;
    } else {
        Fail("Invalid character (code " + std::to_string(static_cast<unsigned char>(c)) + ")");
    }
    return FToken;
}

void TFormTokenizer::ReadIdentifier() {
    const size_t start = FPos;
    while (!AtEnd() && IsNameChar(Peek())) ++FPos;
    FToken.Kind = TFormToken::Identifier;
    FToken.Text = std::string(FText.substr(start, FPos - start));
}

void TFormTokenizer::ReadNumber() {
    const size_t start = FPos;
    bool negative = false;
    if (Peek() == '-' || Peek() == '+') negative = FText[FPos++] == '-';
    if (Peek() == '$') {
        ++FPos;
        uint64_t v = 0;
        int digits = 0;
        for (; HexValue(Peek()) >= 0; ++FPos, ++digits) {
            // Sixteen digits fill the 64 bits exactly; leading zeros count towards them.
            if (digits == 16) Fail("Number too large");
            v = v * 16 + uint64_t(HexValue(Peek()));
        }
        if (digits == 0) Fail("Invalid number");
        if (IsNameChar(Peek())) Fail("Invalid number");
        FToken.Kind = TFormToken::Integer;
        // The negation is done unsigned, where it wraps without overflow: -$10 gives -16, and
        // $FFFFFFFFFFFFFFFF gives -1.
        FToken.Int = int64_t(negative ? 0 - v : v);
        return;
    }
    while (IsDigit(Peek())) ++FPos;
    bool real = false;
    if (Peek() == '.' && IsDigit(Peek(1))) {
        real = true;
        ++FPos;
        while (IsDigit(Peek())) ++FPos;
    }
    if ((Peek() == 'e' || Peek() == 'E') &&
        (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))))) {
        real = true;
        // Skips the "e" and the sign or first digit after it; the loop takes the rest.
        FPos += 2;
        while (IsDigit(Peek())) ++FPos;
    }
    // Taken before the type letter is skipped, so that for "1.5s" from_chars sees just "1.5".
    const size_t end = FPos;
    // A float may carry a type letter (currency, date, single).
    if (real && (Peek() == 'c' || Peek() == 'C' || Peek() == 'd' || Peek() == 'D' || Peek() == 's' || Peek() == 'S') &&
        !IsNameChar(Peek(1)))
        ++FPos;
    // Rejects "12ab" and "1." as a whole instead of splitting them into two tokens.
    if (IsNameChar(Peek())) Fail("Invalid number");
    // from_chars takes no "+" sign.
    const size_t from = FText[start] == '+' ? start + 1 : start;
    const char* first = FText.data() + from;
    const char* last = FText.data() + end;
    if (real) {
        FToken.Kind = TFormToken::Float;
        const auto r = std::from_chars(first, last, FToken.Real);
        if (r.ec != std::errc() || r.ptr != last) Fail("Invalid number");
    } else {
        FToken.Kind = TFormToken::Integer;
        const auto r = std::from_chars(first, last, FToken.Int);
        if (r.ec == std::errc::result_out_of_range) Fail("Number too large");
        if (r.ec != std::errc() || r.ptr != last) Fail("Invalid number");
    }
}

void TFormTokenizer::ReadCharCode(std::string& out) {
    ++FPos;  // "#"
    uint32_t code = 0;
    int digits = 0;
    const bool hex = Peek() == '$';
    if (hex) ++FPos;
    for (;; ++FPos, ++digits) {
        const int d = hex ? HexValue(Peek()) : (IsDigit(Peek()) ? Peek() - '0' : -1);
        if (d < 0) break;
        code = code * (hex ? 16 : 10) + uint32_t(d);
        // Checked after each digit, so code never gets large enough for the next multiplication to
        // overflow 32 bits.
        if (code > 0x10FFFF) Fail("Character code out of range");
    }
    if (digits == 0) Fail("Invalid character code");
    // Codes up to 255 stay one byte, as the system's 8-bit strings hold
    // them; wider characters become UTF-8.
    if (code < 0x100)
        out += char(code);
    else
        AppendUtf8(out, code);
}

// Joins runs and codes that touch: 'It''s'#33 becomes It's! as one token. A blank between them
// ends the token.
void TFormTokenizer::ReadString() {
    FToken.Kind = TFormToken::String;
    std::string& out = FToken.Text;
    for (;;) {
        if (Peek() == '#') {
            ReadCharCode(out);
        } else if (Peek() == '\'') {
            ++FPos;
            for (;;) {
                // AtEnd must come first, as the next step reads FText directly.
                if (AtEnd() || Peek() == '\r' || Peek() == '\n') Fail("Unterminated string");
                const char c = FText[FPos++];
                if (c != '\'') {
                    out += c;
                } else if (Peek() == '\'') {
                    out += '\'';
                    ++FPos;
                } else {
                    break;
                }
            }
        } else {
            break;
        }
        if (out.size() > kMaxFormTextBytes) Fail("String too long");
    }
}

void TFormTokenizer::ReadBinary(std::vector<uint8_t>& bytes, size_t maxBytes) {
    bytes.clear();
    for (;;) {
        SkipBlanks();
        // Moves the error line along with the data, so a bad digit is reported where it stands and
        // not at the "{".
        FToken.Line = FLine;
        if (AtEnd()) Fail("Binary value not closed by '}'");
        if (Peek() == '}') {
            ++FPos;
            return;
        }
        const int hi = HexValue(Peek());
        const int lo = HexValue(Peek(1));
        // Tells a lone digit from a wrong character. The '\0' at the end of the text counts as a
        // blank here, and so does a blank inside a pair: "A B" is an odd number of digits.
        const bool loMissing = Peek(1) == '}' || static_cast<unsigned char>(Peek(1)) <= ' ';
        if (hi < 0 || (lo < 0 && !loMissing)) Fail("Invalid binary value");
        if (lo < 0) Fail("Binary value with an odd number of digits");
        if (bytes.size() >= maxBytes) Fail("Binary value too large");
        bytes.push_back(uint8_t(hi * 16 + lo));
        FPos += 2;
    }
}
