#include "SaverPayloadFiles.h"

#include "Errors.h"
#include "FileUtil.h"
#include "Folders.h"
#include "IniText.h"
#include "MusicPlayer.h"
#include "PictureLoader.h"
#include "WavFile.h"
#include "uCommonUtil.h"
#include "uCreatorGraphicUtil.h"
#include "uOVProject.h"

#include <utility>

namespace {

constexpr int kPreviewWidth = 152;
constexpr int kPreviewHeight = 112;

// Why a sound file cannot be stored; empty when it can. A sound is stored
// only when it is a wave file: a project made elsewhere may name any file of
// the user's, which would then travel with a screensaver the user gives
// away. Its bare name becomes one line of the name list, so it must not
// hold a line break.
std::string UnstorableSound(const std::string& path) {
    if (ExtractFileName(path).find_first_of("\r\n") != std::string::npos) return "has a line break in its name";
    if (!IsWaveFile(path)) return "is not a wave sound";
    return {};
}

}  // namespace

TSaverPayloadFiles::TSaverPayloadFiles(std::string creatorDir) : FCreatorDir(std::move(creatorDir)) {}

bool TSaverPayloadFiles::AddEntry(const std::string& path) {
    if (!FileExists(path)) {
        Warnings.push_back("Images : File '" + path + "' not found.");
        return false;
    }
    // Only what reads as a picture, or as a project under a project's name,
    // is stored: a project made elsewhere may name any file of the user's.
    const bool project = initext::SameText(ExtractFileExt(path), ".OVP");
    if (project ? !AddProjectSounds(path) : !IsPictureFile(path)) {
        Warnings.push_back("Images : File '" + path + "' is neither a picture nor a project.");
        return false;
    }
    Pictures.push_back({path, "OVImage" + std::to_string(Pictures.size()) + ExtractFileExt(path)});
    return true;
}

bool TSaverPayloadFiles::AddProjectSounds(const std::string& projectPath) {
    TProject project;
    if (!project.LoadFromFile(projectPath)) return false;
    for (int32_t i = 0; i < project.GetSoundCount(); ++i) AddSound(project.Sounds[size_t(i)].FileName(), projectPath);
    return true;
}

std::string TSaverPayloadFiles::FindSound(const std::string& slotName, std::string& lastTried) const {
    const std::string places[] = {
        TProject::GetSoundFilePath(slotName),
        ResolveStoredName(FCreatorDir, ExtractFileName(slotName)),
        ResolveStoredName(GetCommonDir(), "sounds/default.wav"),
        ResolveStoredName(FCreatorDir, "sounds/default.wav"),
    };
    for (const std::string& place : places) {
        lastTried = place;
        if (FileExists(place)) return place;
    }
    return {};
}

void TSaverPayloadFiles::AddSound(const std::string& slotName, const std::string& projectPath) {
    std::string lastTried;
    const std::string found = FindSound(slotName, lastTried);
    if (found.empty()) {
        Warnings.push_back("Sound : File '" + lastTried + "' that is used by '" + projectPath + "' not found.");
        return;
    }
    // The slot's own file decides: another sound in its place would not
    // play in that slot either.
    if (const std::string why = UnstorableSound(found); !why.empty()) {
        Warnings.push_back("Sound : File '" + found + "' that is used by '" + projectPath + "' " + why + ".");
        return;
    }
    std::string path = ExpandLongFileName(found);  // one spelling per file
    if (path.empty()) path = found;
    const std::string name = ExtractFileName(path);
    for (const TStoredFile& sound : Sounds) {
        if (sound.Source == path) return;
        // Both would be unpacked under one name and play as one.
        if (sound.Name == name) {
            Warnings.push_back("Sound : File '" + path + "' that is used by '" + projectPath +
                               "' has the same name as '" + sound.Source + "'.");
            return;
        }
    }
    Sounds.push_back({path, name});
}

void TSaverPayloadFiles::AddMusic(const std::string& musicSetting) {
    size_t start = 0;
    while (start < musicSetting.size()) {
        size_t end = musicSetting.find(';', start);
        if (end == std::string::npos) end = musicSetting.size();
        const std::string track = musicSetting.substr(start, end - start);
        start = end + 1;
        if (track.empty()) continue;
        // Only music of a kind the screensaver plays is stored, for the
        // same reason as pictures.
        if (!FileExists(track))
            Warnings.push_back("Music : File '" + track + "' not found.");
        else if (!IsMusicFile(track))
            Warnings.push_back("Music : File '" + track + "' is not a music file.");
        else
            Music.push_back({track, "OVMusic" + std::to_string(Music.size()) + ExtractFileExt(track)});
    }
}

std::string TSaverPayloadFiles::AddPreview(const std::string& previewFile, const std::string& copyPath) {
    if (!FileExists(previewFile)) {
        Warnings.push_back("Settings-Preview : File '" + previewFile + "' not found.");
        return {};
    }
    try {
        SaveResizedJpeg(previewFile, copyPath, kPreviewWidth, kPreviewHeight);
    } catch (const EPictureFormatError& e) {
        throw EOrvaneError("The preview picture '" + previewFile + "' cannot be read: " + e.what());
    }
    Extra.push_back({copyPath, ExtractFileName(previewFile)});
    return Extra.back().Name;
}

std::string TSaverPayloadFiles::MusicSetting() const {
    std::string setting;
    for (const TStoredFile& track : Music) setting += track.Name + ";";
    return setting;
}

std::vector<TStoredFile> TSaverPayloadFiles::All() const {
    std::vector<TStoredFile> all = Pictures;
    for (const auto* group : {&Sounds, &Music, &Extra}) all.insert(all.end(), group->begin(), group->end());
    return all;
}

std::string TSaverPayloadFiles::NameListText() const {
    std::string text;
    for (const TStoredFile& file : All()) text += file.Name + "\r\n";
    return text;
}
