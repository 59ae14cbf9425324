/*
 * Stores the seconds per picture, clamped to the configured limits.
 */
#include "PictureSchedule.h"

#include <algorithm>

void TPictureSchedule::SetDuration(int32_t seconds) { FDuration = std::clamp(seconds, kDurationMin, kDurationMax); }
