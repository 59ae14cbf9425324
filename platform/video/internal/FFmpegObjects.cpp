/*
 * CheckAv passes a result of zero or more through, so a call can be wrapped in place; AvErrorText
 * supplies the reason.
 */
#include "FFmpegObjects.h"

namespace video {

std::string AvErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

int CheckAv(int ret, TVideoErrorKind kind, const std::string& what) {
    if (ret >= 0) return ret;
    if (ret == AVERROR(ENOMEM)) kind = TVideoErrorKind::Memory;
    throw EVideoError(kind, what + ": " + AvErrorText(ret) + ".");
}

}  // namespace video
