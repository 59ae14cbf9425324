// The seven sample projects: each a scene of the painter with its water
// regions' wave settings, its weather, its sound slots, title and
// description.
#pragma once

#include "SceneArt.h"
#include "uCommonConst.h"

#include <array>
#include <string>
#include <vector>

struct TSampleSlot {
    const char* FileName;  // a shared sound, by bare name
    int32_t PlayMode;
    int32_t MinDelay, MaxDelay;
};

struct TSampleProject {
    const char* FileName;  // in the common data folder's "files" folder
    TSampleScene Scene;
    const char* Title;
    const char* Description;
    std::array<TWaveParam, kRegionCount> Waves;
    TWeatherParam Weather;
    std::vector<TSampleSlot> Slots;
};

// The seven projects in the order the player's first-run setup lists them.
std::vector<TSampleProject> SampleProjects();

inline constexpr int kSamplePictureWidth = 1024;
inline constexpr int kSamplePictureHeight = 768;

// Paints the project's scene and writes the project file to path (through
// a temporary file and a rename).
void WriteSampleProject(const TSampleProject& sample, const std::string& path);
