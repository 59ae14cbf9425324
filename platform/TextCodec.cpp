/*
 * Steps through UTF-8, writes it, and turns stored bytes of either encoding into it. Stepping and
 * the whole-string test share one sequence check, so they agree on what is valid. A string that
 * fails it anywhere is converted whole from Windows-1252, never in part. No state is kept between
 * calls.
 */
#include "TextCodec.h"

#include <cstdint>

namespace {

// Windows-1252 code points of the bytes 0x80..0x9F (0 where undefined).
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Length of the UTF-8 sequence starting at s[i], 0 when it is not valid.
size_t Utf8SequenceLength(const std::string& s, size_t i) {
    // Callers keep i below s.size(); at the end, the string's terminating zero would pass as a
    // one-byte character.
    const auto b = uint8_t(s[i]);
    size_t n;
    uint32_t cp;
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) { n = 2; cp = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { n = 3; cp = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { n = 4; cp = b & 0x07; }
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto c = uint8_t(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The minimum for each length rejects overlong forms: 0xC0 0x80 decodes to 0, below the 0x80
    // that two bytes must reach.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

uint32_t NextUtf8(const std::string& s, size_t& i) {
    const size_t n = Utf8SequenceLength(s, i);
    if (n == 0) {
        ++i;
        return 0xFFFD;
    }
    auto cp = uint32_t(uint8_t(s[i]));
    if (n > 1) {
        static constexpr uint8_t kLeadMask[5] = {0, 0, 0x1F, 0x0F, 0x07};
        // Strips the length bits: for E2 82 AC the lead gives 2, the next byte 0x82, the last
        // 0x20AC.
        cp &= kLeadMask[n];
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3F);
    }
    i += n;
    return cp;
}

uint32_t Cp1252ToUnicode(uint8_t b) {
    if (b < 0x80 || b >= 0xA0) return b;
    return kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : 0xFFFD;
}

int UnicodeToCp1252(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
    // Position gives the byte, so U+20AC at index 0 returns 0x80; U+0081 is in no slot and gives
    // -1.
    for (int k = 0; k < 32; ++k)
        if (kCp1252High[k] != 0 && kCp1252High[k] == cp) return 0x80 + k;
    return -1;
}

bool IsValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = Utf8SequenceLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string StoredToUtf8(const std::string& stored) {
    if (IsValidUtf8(stored)) return stored;
    std::string out;
    out.reserve(stored.size() * 2);
    for (char ch : stored) {
        const auto b = uint8_t(ch);
        // Outside 0x80..0x9F a Windows-1252 byte equals its code point, so only this range needs
        // the table.
        if (b >= 0x80 && b < 0xA0)
            AppendUtf8(out, Cp1252ToUnicode(b));
        else
            AppendUtf8(out, b);
    }
    return out;
}

std::string ShownText(const std::string& text, size_t maxBytes) {
    // The limit counts stored bytes; conversion and the dots come later and can make the result
    // longer than maxBytes.
    std::string shown = TruncateUtf8(text, maxBytes);
    const bool cut = shown.size() < text.size();
    for (char& c : shown)
        if (uint8_t(c) < 0x20 || c == 0x7F) c = '?';
    return StoredToUtf8(shown) + (cut ? "..." : "");
}

std::string TruncateUtf8(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[cut] is the first byte dropped; while it is a continuation byte, its character
    // straddles the cut. Three-byte U+20AC cut at 2 leaves an empty string.
    size_t cut = maxBytes;
    while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80) --cut;  // back to a character start
    return text.substr(0, cut);
}
