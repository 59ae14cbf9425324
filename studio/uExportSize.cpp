/*
 * Scales one side from the other by the picture's proportions and checks finished sizes. FitToBox
 * picks the box side to keep and leaves the other to ProportionalSide. A very thin picture can
 * round to a side of 0, which ExportSizeProblem turns down.
 */
#include "uExportSize.h"

#include "PictureLimits.h"
#include "Rounding.h"

TExportSize FitToBox(int32_t pictureWidth, int32_t pictureHeight, int32_t boxWidth, int32_t boxHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0) return {boxWidth, boxHeight};
    // pictureWidth / pictureHeight < 4 / 3, compared exactly.
    if (int64_t(pictureWidth) * 3 < int64_t(pictureHeight) * 4)
        return {int32_t(ProportionalSide(boxHeight, pictureWidth, pictureHeight)), boxHeight};
    // For 1600 x 900 in 320 x 240, 4800 is not below 3600, so the width is 320 and the height 320
    // x 900 / 1600 = 180.
    return {boxWidth, int32_t(ProportionalSide(boxWidth, pictureHeight, pictureWidth))};
}

int64_t ProportionalSide(int64_t side, int32_t num, int32_t den) {
    if (den <= 0) return 0;
    return RoundHalfEven(double(side) * double(num) / double(den));
}

std::string ExportSizeProblem(const std::string& what, int64_t width, int64_t height) {
    if (width < 1 || height < 1) return "Please enter a width and a height of at least 1 pixel for the " + what + ".";
    if (!PictureSizeAllowed(width, height))
        return "A " + what + " of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels is larger than the largest picture this program handles.";
    return {};
}
