// The encoders an AVI video can be compressed with: the software video
// encoders of libavcodec whose codec the AVI muxer can carry and that open
// and encode a small probe frame, in libavcodec's order, one per
// four-character code (compared without regard to case). Hardware encoders
// are left out. Building the list opens every candidate once.
#pragma once

#include <string>
#include <vector>

struct TAviEncoderInfo {
    std::string Code;      // the AVI four-character code, trailing blanks dropped ("MJPG", "dpx")
    std::string LongName;  // libavcodec's long name ("MJPEG (Motion JPEG)")
};

std::vector<TAviEncoderInfo> ListAviEncoders();
