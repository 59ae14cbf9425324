/*
 * Cuts the bytes into tokens in one forward pass. Next deals with braces, line ends and text bytes
 * itself and hands what follows a backslash to ReadControl. SkipBytes moves the same position and
 * line count, so it has to run right after the token that announces binary data, before another
 * Next.
 */
#include "RtfTokenizer.h"

#include <algorithm>

namespace {

bool IsLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

int HexValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

TRtfToken TRtfTokenizer::Next() {
    TRtfToken token;
    while (!AtEnd()) {
        const uint8_t c = Peek();
        ++FPos;
        switch (c) {
        case '\n':
            ++FLine;
            continue;
        case '\r':
            continue;
        case '{':
            token.Type = TRtfToken::GroupOpen;
            return token;
        case '}':
            token.Type = TRtfToken::GroupClose;
            return token;
        case '\\':
            if (ReadControl(token)) return token;
            continue;  // a broken "\'" escape is dropped
        default:
            token.Type = TRtfToken::Text;
            token.Byte = c;
            return token;
        }
    }
    return token;  // End
}

bool TRtfTokenizer::ReadControl(TRtfToken& token) {
    if (AtEnd()) return true;  // a backslash at the very end: the text ends
    const uint8_t c = Peek();
    if (IsLetter(c)) {
        token.Type = TRtfToken::ControlWord;
        while (!AtEnd() && IsLetter(Peek())) {
            // Letters past the limit are still consumed, so they don't come out as text.
            if (token.Word.size() < kMaxWordLength) token.Word += char(Peek());
            ++FPos;
        }
        // A minus is a sign only when a digit follows; in "\b-x" it stays behind as text.
        const bool negative = !AtEnd() && Peek() == '-' && FPos + 1 < FBytes.size() &&
                              IsDigit(uint8_t(FBytes[FPos + 1]));
        if (negative) ++FPos;
        if (!AtEnd() && IsDigit(Peek())) {
            token.HasParam = true;
            int64_t value = 0;
            while (!AtEnd() && IsDigit(Peek())) {
                // Capping at 2^32 keeps a long run of digits from overflowing, yet stays beyond
                // the 32-bit range: 99999999999 ends as INT32_MAX, or INT32_MIN after a minus.
                value = std::min<int64_t>(value * 10 + (Peek() - '0'), int64_t(1) << 32);
                ++FPos;
            }
            if (negative) value = -value;
            token.Param = int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
        }
        if (!AtEnd() && Peek() == ' ') ++FPos;  // the delimiting space belongs to the word
        return true;
    }
    ++FPos;
    if (c == '\'') {
        if (FPos + 2 > FBytes.size()) return false;
        const int hi = HexValue(uint8_t(FBytes[FPos])), lo = HexValue(uint8_t(FBytes[FPos + 1]));
        // Only the "\'" is consumed here, so "\'4g" leaves "4g" to be read as text.
        if (hi < 0 || lo < 0) return false;
        FPos += 2;
        token.Type = TRtfToken::HexByte;
        token.Byte = uint8_t(hi * 16 + lo);
        return true;
    }
    // For "\r\n" only the "\r" is taken; Next then skips and counts the "\n", giving one paragraph
    // mark.
    if (c == '\n' || c == '\r') {
        // A backslash before a line end is a paragraph mark.
        if (c == '\n') ++FLine;
        token.Type = TRtfToken::ControlWord;
        token.Word = "par";
        return true;
    }
    token.Type = TRtfToken::ControlSymbol;
    token.Byte = c;
    return true;
}

void TRtfTokenizer::SkipBytes(int64_t n) {
    if (n <= 0) return;
    const size_t left = FBytes.size() - std::min(FPos, FBytes.size());
    const size_t skip = size_t(std::min<int64_t>(n, int64_t(left)));
    FLine += int(std::count(FBytes.begin() + ptrdiff_t(FPos), FBytes.begin() + ptrdiff_t(FPos + skip), '\n'));
    FPos += skip;
}
