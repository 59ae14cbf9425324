/*
 * Fills in an empty clock or sound maker with a default and leaves the other services as given.
 */
#include "PlaybackServices.h"

#include "uSoundEffect.h"

TPlaybackServices CompletePlaybackServices(TPlaybackServices services) {
    if (!services.Clock) services.Clock = GetTickCount64;
    if (!services.MakeSounds) services.MakeSounds = [] { return std::make_unique<TSoundEffect>(); };
    return services;
}
