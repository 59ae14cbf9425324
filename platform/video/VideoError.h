// The one error the video layer raises: what went wrong (the kind, for the
// caller's own error codes) and a message in plain words.
#pragma once

#include "Errors.h"

#include <string>

enum class TVideoErrorKind {
    NoEncoder,         // no offered encoder has the four-character code
    EncoderRefused,    // the encoder does not take this size, rate or option
    BadSize,           // a size of 0 or less, beyond the picture limit, or a frame of another size
    BadParam,          // a frame rate of 0 or less
    Memory,            // out of memory
    FileOpen,          // the file cannot be created
    FileWrite,         // writing the file failed (a full disk, a file too large)
    Encode,            // the encoder failed on a frame
    Internal,          // anything else the libraries report
};

class EVideoError : public EOrvaneError {
public:
    EVideoError(TVideoErrorKind kind, const std::string& message) : EOrvaneError(message), FKind(kind) {}
    TVideoErrorKind Kind() const { return FKind; }

private:
    TVideoErrorKind FKind;
};
