// Sizes of the studio's exports (video and animated GIF): the picture fitted
// into a preset box, the other side of a custom size that keeps the
// picture's proportions, and whether a size can be made at all.
#pragma once

#include <cstdint>
#include <string>

struct TExportSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

// The picture (pictureWidth x pictureHeight) fitted into the box: a picture
// narrower than 4:3 takes the box's height and its width follows, any other
// takes the box's width and its height follows (rounded, halves to even).
TExportSize FitToBox(int32_t pictureWidth, int32_t pictureHeight, int32_t boxWidth, int32_t boxHeight);

// side x num / den rounded (halves to even): the other side of a size that
// keeps the proportions num : den. 0 when den is not positive.
int64_t ProportionalSide(int64_t side, int32_t num, int32_t den);

// Why an export of width x height (what) cannot be made, in plain words, or
// "" when it can: each side at least 1 pixel, within the largest picture the
// system handles (which also keeps each side within 65535).
std::string ExportSizeProblem(const std::string& what, int64_t width, int64_t height);
