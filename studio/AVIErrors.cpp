/*
 * Maps a result code to a text through a single switch, with no state. Some codes give a readable
 * phrase, others only a constant's name.
 */
#include "AVIErrors.h"

std::string AVIErrorText(int32_t code) {
    // The codes are negative as int32_t: 0x8004406E arrives as -2147205010. They must stay
    // distinct, since two equal case labels do not compile.
    switch (code) {
    case REGDB_E_CLASSNOTREG: return "file type not recognised";
    case AVIERR_UNSUPPORTED: return "compression is not supported for this type of data";
    case AVIERR_BADFORMAT: return "corrupt file or unrecognized format";
    case AVIERR_MEMORY: return "insufficient memory";
    case AVIERR_INTERNAL: return "internal error";
    case AVIERR_BADFLAGS: return "AVIERR_BADFLAGS";
    case AVIERR_BADPARAM: return "AVIERR_BADPARAM";
    case AVIERR_BADSIZE: return "AVIERR_BADSIZE";
    case AVIERR_BADHANDLE: return "AVIERR_BADHANDLE";
    case AVIERR_FILEREAD: return "disk error while reading file";
    case AVIERR_FILEWRITE: return "disk error while writing file";
    case AVIERR_FILEOPEN: return "disk error while opening file";
    case AVIERR_COMPRESSOR: return "AVIERR_COMPRESSOR";
    case AVIERR_NOCOMPRESSOR: return "a suitable compressor could not be found";
    case AVIERR_READONLY: return "file is read-only";
    case AVIERR_NODATA: return "AVIERR_READONLY";
    case AVIERR_BUFFERTOOSMALL: return "AVIERR_BUFFERTOOSMALL";
    case AVIERR_CANTCOMPRESS: return "AVIERR_CANTCOMPRESS";
    case AVIERR_USERABORT: return "AVIERR_USERABORT";
    case AVIERR_ERROR: return "AVIERR_ERROR";
    // AVIERR_OK lands here too. The empty string lets a caller test empty() and choose its own
    // wording.
    default: return {};
    }
}
