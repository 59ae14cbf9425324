// Icon files (".ico"): one or more pictures of a program's icon, each kept
// as a 32-bit bottom-up bitmap with its transparency in the fourth byte and
// a one-bit mask for readers that ignore it.
#pragma once

#include "TBitmap32.h"

#include <cstdint>
#include <string>
#include <vector>

// The icon file's bytes. Each picture must be 1 to 256 pixels a side (its
// fourth byte the opacity: 0 transparent, 255 opaque); EOrvaneError
// otherwise, or when there is none.
std::vector<uint8_t> EncodeIco(const std::vector<const TBitmap32*>& pictures);

// Writes the icon file through a temporary file renamed into place
// (EInOutError on failure, the old file then as it was).
void SaveIcoFile(const std::vector<const TBitmap32*>& pictures, const std::string& path);
