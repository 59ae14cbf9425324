/*
 * Holds a table of ready-made scenes and turns an entry into a project file. SampleProjects builds
 * the table afresh on each call, using the small helpers above it for wave and weather records,
 * and WriteSampleProject copies one entry into a TProject, paints its picture and mask, and saves
 * it. The sounds are referred to by bare file name only, so these strings have to match the names
 * SampleSounds gives its files.
 */
#include "SampleProjects.h"

#include "uOVProject.h"

namespace {

// Wave settings in the order the record holds them.
TWaveParam Wave(int32_t amplitude, int32_t frequency, int32_t speed, int32_t direction, bool horizontal, bool vertical,
                bool perspective, int32_t ripple, int32_t distortion, bool reflection) {
    // The switches are stored as 0 or 1 integers, so callers pass bools and the conversion stays
    // in one place.
    TWaveParam w;
    w.Amplitude = amplitude;
    w.Frequency = frequency;
    w.Speed = speed;
    w.Direction = direction;
    w.Horizontal = horizontal ? 1 : 0;
    w.Vertical = vertical ? 1 : 0;
    w.Perspective = perspective ? 1 : 0;
    w.Ripple = ripple;
    w.Distortion = distortion;
    w.Reflection = reflection ? 1 : 0;
    return w;
}

constexpr int32_t kUp = 0, kDown = 1;

TWeatherParam NoWeather() { return TWeatherParam{}; }
// The first value tells the kinds apart, 1 here and 2 in Rain. The braces fill TWeatherParam by
// position, so reordering its members would shift these values without an error wherever the types
// still fit.
TWeatherParam Snow(int32_t count) { return TWeatherParam{1, count, 10, 0, 0, 9}; }
TWeatherParam Rain(int32_t count) { return TWeatherParam{2, count, 10, 70, 10, 6}; }

// Calm lake water that mirrors the shore: small waves growing towards the
// viewer, drifting down the picture.
TWaveParam CalmLake(int32_t amplitude, int32_t frequency, int32_t speed) {
    // Horizontal, vertical and perspective are all on, as is the reflection; only size, frequency
    // and speed vary from lake to lake.
    return Wave(amplitude, frequency, speed, kDown, true, true, true, 360, 1, true);
}

// Falling water: quick, fine, saw-toothed vertical waves running down, the
// columns broken up so the streaks do not move in step.
TWaveParam FallingWater(int32_t speed) { return Wave(3, 90, speed, kDown, false, true, false, 180, 7, false); }

}  // namespace

std::vector<TSampleProject> SampleProjects() {
    // Each entry spells out four wave records, one per region in order, with a default TWaveParam
    // for a region the scene leaves unused. Sunset Lake sets just the first, while Cascading
    // Waterfall sets the fall first and the water below it second. Looped sounds carry zero
    // delays; random ones carry a smaller minimum and a larger maximum, such as 10 and 25.
    return {
        {"sunsetlake.ovp", TSampleScene::SunsetLake, "Sunset Lake",
         "The sun goes down behind the mountains and the still lake mirrors the glowing sky. Crickets start their evening song.",
         {CalmLake(5, 42, 6), TWaveParam{}, TWaveParam{}, TWaveParam{}},
         NoWeather(),
         {{"Lake.wav", spmLoop, 0, 0}, {"Crickets.wav", spmLoop, 0, 0}, {"Bird2.wav", spmRandom, 10, 25}}},
        {"cascadingwaterfall.ovp", TSampleScene::CascadingWaterfall, "Cascading Waterfall",
         "A mountain stream tumbles down mossy rock steps through a quiet forest.",
         {FallingWater(34), Wave(3, 60, 12, kDown, true, true, true, 300, 3, false), TWaveParam{}, TWaveParam{}},
         NoWeather(),
         {{"Waterfall.wav", spmLoop, 0, 0}, {"Bird1.wav", spmRandom, 6, 16}, {"Bird2.wav", spmRandom, 12, 28}}},
        {"whitesandybeach.ovp", TSampleScene::WhiteSandyBeach, "White Sandy Beach",
         "Turquoise water rolls gently onto a beach of white sand under the palms.",
         {Wave(4, 46, 7, kDown, true, true, true, 360, 2, false), Wave(7, 14, 5, kDown, true, true, false, 360, 3, false),
          TWaveParam{}, TWaveParam{}},
         NoWeather(),
         {{"Waves.wav", spmLoop, 0, 0}, {"Gull.wav", spmRandom, 7, 20}}},
        {"snowymountainlake.ovp", TSampleScene::SnowyMountainLake, "Snowy Mountain Lake",
         "Snow-capped peaks rise above a clear alpine lake ringed by pine forest.",
         {CalmLake(4, 46, 5), TWaveParam{}, TWaveParam{}, TWaveParam{}},
         NoWeather(),
         {{"Lake.wav", spmLoop, 0, 0}, {"Wind.wav", spmLoop, 0, 0}, {"Bird1.wav", spmRandom, 12, 30}}},
        {"waterfallpond.ovp", TSampleScene::WaterfallPond, "Waterfall Pond",
         "A tall waterfall pours from a wooded cliff into a green pond while a soft rain falls.",
         {FallingWater(40), Wave(4, 48, 9, kDown, true, true, true, 320, 2, true), TWaveParam{}, TWaveParam{}},
         Rain(200),
         {{"Waterfall.wav", spmLoop, 0, 0}, {"Rain.wav", spmLoop, 0, 0}}},
        {"winterlake.ovp", TSampleScene::WinterLake, "Winter Lake",
         "Snow falls softly over a quiet lake between snow-laden firs.",
         {CalmLake(3, 40, 4), TWaveParam{}, TWaveParam{}, TWaveParam{}},
         Snow(300),
         {{"Wind.wav", spmLoop, 0, 0}, {"Lake.wav", spmLoop, 0, 0}}},
        {"tranquilgarden.ovp", TSampleScene::TranquilGarden, "Tranquil Garden",
         "A garden pond among flowers and maples, fed by a trickling stream, with birdsong all around.",
         {CalmLake(3, 50, 5), Wave(2, 70, 18, kDown, true, true, false, 240, 3, false), TWaveParam{}, TWaveParam{}},
         NoWeather(),
         {{"Brook.wav", spmLoop, 0, 0}, {"Bird1.wav", spmRandom, 4, 12}, {"Bird2.wav", spmRandom, 8, 20}}},
    };
}

void WriteSampleProject(const TSampleProject& sample, const std::string& path) {
    TProject project;
    // Picture and mask come from the same call and size, so the mask's regions line up with the
    // painted water that the wave records are meant for.
    PaintScene(sample.Scene, kSamplePictureWidth, kSamplePictureHeight, project.Picture, project.Mask, RegionColors);
    project.WaveParams = sample.Waves;
    project.WeatherParam = sample.Weather;
    project.Title = sample.Title;
    project.Description = sample.Description;
    // Stops at whichever list is shorter: surplus sample slots are dropped, and project slots
    // beyond the sample's list keep the values TProject gave them. With three sample slots, only
    // indexes 0 to 2 are touched.
    for (size_t i = 0; i < sample.Slots.size() && i < project.Sounds.size(); ++i) {
        TSoundSlot& slot = project.Sounds[i];
        slot.SetFileName(sample.Slots[i].FileName);
        slot.PlayMode = sample.Slots[i].PlayMode;
        slot.MinDelay = sample.Slots[i].MinDelay;
        slot.MaxDelay = sample.Slots[i].MaxDelay;
    }
    project.SaveToFile(path);
}
