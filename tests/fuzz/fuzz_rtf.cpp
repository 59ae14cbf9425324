// The rich-text reader of the installer's readme and licence files. Whatever
// it reads must come back unchanged through the writer and the reader.
#include "RichText.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TRichDocument document;
    try {
        document = ReadRtf(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const ERichTextError&) {
        return 0;
    }
    if (!(ReadRtf(WriteRtf(document)) == document)) std::abort();
    return 0;
}
