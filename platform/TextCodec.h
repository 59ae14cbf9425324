// Strings in the system's files are 8-bit and kept byte for byte. For display,
// bytes that form valid UTF-8 are shown as UTF-8; anything else is taken as
// Windows-1252 (files made on Windows). Text the user types is stored as UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

bool IsValidUtf8(const std::string& s);
// The stored bytes as UTF-8 for display.
std::string StoredToUtf8(const std::string& stored);
// Cuts UTF-8 text to at most maxBytes bytes without splitting a character.
std::string TruncateUtf8(const std::string& text, size_t maxBytes);
// Text read from a file as a message quotes it: its first maxBytes bytes
// (a character not split; "..." after a text cut), control characters as
// "?", as UTF-8 for display (StoredToUtf8).
std::string ShownText(const std::string& text, size_t maxBytes = 80);

// Appends one code point as UTF-8 (surrogates and values beyond U+10FFFF
// become U+FFFD).
void AppendUtf8(std::string& out, uint32_t codePoint);
// The code point of the UTF-8 sequence at s[i], moving i past it; a byte that
// starts no valid sequence gives U+FFFD and moves i by one.
uint32_t NextUtf8(const std::string& s, size_t& i);
// The Unicode code point of a Windows-1252 byte (U+FFFD for the five bytes
// the code page leaves undefined).
uint32_t Cp1252ToUnicode(uint8_t b);
// The Windows-1252 byte of a code point, -1 when the code page has none.
int UnicodeToCp1252(uint32_t codePoint);
