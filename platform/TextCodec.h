// Strings in the system's files are 8-bit and kept byte for byte. For display,
// bytes that form valid UTF-8 are shown as UTF-8; anything else is taken as
// Windows-1252 (files made on Windows). Text the user types is stored as UTF-8.
#pragma once

#include <cstdint>
#include <string>

// Appends a code point (at most 0x10FFFF) encoded as UTF-8.
void AppendUtf8(std::string& out, uint32_t codePoint);

bool IsValidUtf8(const std::string& s);
// The stored bytes as UTF-8 for display.
std::string StoredToUtf8(const std::string& stored);
// Cuts UTF-8 text to at most maxBytes bytes without splitting a character.
std::string TruncateUtf8(const std::string& text, size_t maxBytes);
